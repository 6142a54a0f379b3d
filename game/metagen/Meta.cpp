/*
 * Carries out the parts of the sync that need no templates: scalars, list framing, polymorphic
 * structures and the buffers behind cloning. The direction comes from the context, and a field
 * outside the mask is dropped before the reader or writer is touched, so it takes no place on the
 * wire. Failures go through ensure, which throws; SKIP_OPTIONAL softens only certain reads, never
 * a write.
 */
#include "game/metagen/Meta.h"

#include "engine/core/MemoryStream.h"
#include "game/metagen/MsgPackDataReader.h"
#include "game/metagen/MsgPackDataWriter.h"

namespace metagen {

// With SKIP_OPTIONAL any read error becomes NONE after a warning, so DATA_MISSING on an optional
// field lets the pass continue; without the flag it is returned for ensure to throw.
MetaIoError Meta::checkRead(MetaIoError err, MetaSyncFieldOpts opts) {
    if (err != MetaIoError::NONE && HasFlag(opts, MetaSyncFieldOpts::SKIP_OPTIONAL)) {
        LogWarn("Skipping optional field");
        return MetaIoError::NONE;
    }
    return err;
}

namespace {
// One scalar field: written as is, or read into a local that replaces the field
// only when the read succeeded (a skipped optional field keeps its value).
template <class T, class Write, class Read>
void SyncScalar(const MetaSyncContext& ctx, T& v, MetaSyncFieldOpts opts, Write write, Read read) {
    if (HasFlag(opts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK)) return;
    if (ctx.is_read) {
        T local{};
        MetaIoError e = read(local);
        if (e == MetaIoError::NONE) v = std::move(local);
        Meta::ensure(Meta::checkRead(e, opts));
    } else {
        Meta::ensure(write(v));
    }
}
} // namespace

void Meta::Sync(const MetaSyncContext& ctx, std::string& v, MetaSyncFieldOpts opts) {
    SyncScalar(ctx, v, opts, [&](const std::string& x) { return ctx.writer->WriteString(x); },
               [&](std::string& x) { return ctx.reader->ReadString(x); });
}

void Meta::Sync(const MetaSyncContext& ctx, int32_t& v, MetaSyncFieldOpts opts) {
    SyncScalar(ctx, v, opts, [&](int32_t x) { return ctx.writer->WriteI32(x); },
               [&](int32_t& x) { return ctx.reader->ReadI32(x); });
}

void Meta::Sync(const MetaSyncContext& ctx, uint32_t& v, MetaSyncFieldOpts opts) {
    SyncScalar(ctx, v, opts, [&](uint32_t x) { return ctx.writer->WriteU32(x); },
               [&](uint32_t& x) { return ctx.reader->ReadU32(x); });
}

void Meta::Sync(const MetaSyncContext& ctx, bool& v, MetaSyncFieldOpts opts) {
    SyncScalar(ctx, v, opts, [&](bool x) { return ctx.writer->WriteBool(x); },
               [&](bool& x) { return ctx.reader->ReadBool(x); });
}

void Meta::Sync(const MetaSyncContext& ctx, float& v, MetaSyncFieldOpts opts) {
    SyncScalar(ctx, v, opts, [&](float x) { return ctx.writer->WriteFloat(x); },
               [&](float& x) { return ctx.reader->ReadFloat(x); });
}

// -1 means no container was opened, so SyncEndList must not be called. An empty list gives 0
// instead: its container is open and still has to be closed.
int32_t Meta::SyncBeginListGetSize(const MetaSyncContext& ctx, size_t count, MetaSyncFieldOpts opts) {
    if (HasFlag(opts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK)) return -1;
    if (!ctx.is_read) {
        int32_t n = static_cast<int32_t>(count);
        ensure(ctx.writer->BeginContainer(n));
        return n;
    }
    MetaIoError e = ctx.reader->BeginContainer();
    if (e != MetaIoError::NONE && HasFlag(opts, MetaSyncFieldOpts::SKIP_OPTIONAL)) {
        LogWarn("Skipping optional array field");
        return -1;
    }
    ensure(e);
    int32_t n = 0;
    // Once the container is open, SKIP_OPTIONAL no longer helps: a failure to get its size ends
    // the pass.
    ensure(ctx.reader->GetContainerSize(n));
    return n;
}

void Meta::SyncEndList(const MetaSyncContext& ctx) {
    if (ctx.is_read)
        ensure(ctx.reader->EndContainer());
    else
        ensure(ctx.writer->EndContainer());
}

std::shared_ptr<IMetaStruct> Meta::SyncGeneric(const MetaSyncContext& ctx, std::shared_ptr<IMetaStruct> v, MetaSyncFieldOpts opts) {
    if (HasFlag(opts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK)) return v;
    if (!ctx.is_read) {
        if (!v) throw engine::NullReferenceException("A polymorphic structure to write is absent.");
        // Sized with the full count even under a mask: the class id leads.
        ensure(ctx.writer->BeginContainer(v->getFieldsCount() + 1));
        // The id counts as a value, so a structure of 3 fields is announced as 4.
        ensure(ctx.writer->WriteU32(v->CLASS_ID()));
        v->syncFields(ctx);
        ensure(ctx.writer->EndContainer());
        return v;
    }
    // Reading ignores `v` and builds a new object; SKIP_OPTIONAL is not consulted, so a failure
    // here throws.
    ensure(ctx.reader->BeginContainer());
    uint32_t id = 0;
    ensure(ctx.reader->ReadU32(id));
    // A context without a factory ends the same way as an id the factory does not know:
    // TYPE_DONT_MATCH.
    std::shared_ptr<IMetaStruct> s = ctx.factory ? ctx.factory(id) : nullptr;
    if (!s) {
        LogError("Could not create struct: " + std::to_string(id));
        throw MetaException(MetaIoError::TYPE_DONT_MATCH);
    }
    // Reset comes first because scalar lists append to what they hold and skipped optional fields
    // keep their old value.
    s->reset();
    s->syncFields(ctx);
    ensure(ctx.reader->EndContainer());
    return s;
}

namespace {
// The stream is declared first because members are built in that order and both the reader and the
// writer are constructed from it.
struct CloneBuffers {
    engine::MemoryStream stream;
    MsgPackDataReader reader{stream};
    MsgPackDataWriter writer{stream};
};
} // namespace

// The void pointer keeps CloneBuffers out of the header; the shared_ptr still destroys it as its
// real type.
std::shared_ptr<void> Meta::MakeCloneBuffers() { return std::make_shared<CloneBuffers>(); }

IDataWriter* Meta::CloneWriter(const std::shared_ptr<void>& holder) { return &static_cast<CloneBuffers*>(holder.get())->writer; }

MetaSyncContext Meta::FinishCloneBuffers(std::shared_ptr<void> holder, MetaSyncContextOpts opts) {
    auto* b = static_cast<CloneBuffers*>(holder.get());
    // Writing left the position at the end of the shared stream, so it is rewound for the reader.
    b->stream.SetPosition(0);
    MetaSyncContext ctx = MetaSyncContext::NewForRead(nullptr, &b->reader, opts);
    ctx.writer = &b->writer;
    // The reader and writer pointers point into the holder, so the context must own it; moving the
    // pointer does not move the buffers.
    ctx.owned = std::move(holder);
    return ctx;
}

} // namespace metagen
