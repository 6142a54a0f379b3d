/*
 * Builds the two kinds of context: one for reading, with a factory and a reader, and one for
 * writing, where the factory stays empty and the reader null.
 */
#include "game/metagen/MetaSyncContext.h"

namespace metagen {

MetaSyncContext MetaSyncContext::NewForRead(MetaFactory factory, IDataReader* reader, MetaSyncContextOpts opts) {
    MetaSyncContext ctx;
    ctx.is_read = true;
    ctx.reader = reader;
    ctx.factory = std::move(factory);
    ctx.opts = opts;
    return ctx;
}

MetaSyncContext MetaSyncContext::NewForWrite(IDataWriter* writer, MetaSyncContextOpts opts) {
    MetaSyncContext ctx;
    ctx.is_read = false;
    ctx.writer = writer;
    ctx.opts = opts;
    return ctx;
}

} // namespace metagen
