#pragma once
// The sync framework: each structure's syncFields hands its fields, in wire
// order, to these operations, which read or write them through the context.
// Any error that is not skipped ends the pass with a MetaException; SyncSafe
// turns that (and any other failure) back into a MetaIoError.
#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/metagen/IMetaStruct.h"
#include "game/metagen/MetaException.h"
#include "game/metagen/MetaSyncContext.h"

namespace metagen {

template <class T>
concept MetaStruct = std::derived_from<T, IMetaStruct>;

class Meta {
public:
    using LogCb = std::function<void(const std::string&)>;
    static void DefaultLog(const std::string&) {}

    static inline LogCb LogError = DefaultLog;
    static inline LogCb LogWarn = DefaultLog;
    static inline LogCb LogDebug = DefaultLog;
    // Scratch through which every list of enumeration values passes; one pass at a time.
    static inline std::vector<int32_t> tmp_enums_list;

    static void ensure(MetaIoError err) {
        if (err != MetaIoError::NONE) throw MetaException(err);
    }
    static bool canSkipOptionalRead(MetaIoError err, MetaSyncFieldOpts opts) {
        return HasFlag(opts, MetaSyncFieldOpts::SKIP_OPTIONAL) && err != MetaIoError::NONE;
    }
    static MetaIoError checkRead(MetaIoError err, MetaSyncFieldOpts opts);

    static void Sync(const MetaSyncContext& ctx, std::string& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE);
    static void Sync(const MetaSyncContext& ctx, int32_t& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE);
    static void Sync(const MetaSyncContext& ctx, uint32_t& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE);
    static void Sync(const MetaSyncContext& ctx, bool& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE);
    static void Sync(const MetaSyncContext& ctx, float& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE);

    // An enumeration travels as one int32; values are not range-checked.
    template <class E>
        requires std::is_enum_v<E>
    static void SyncEnum(const MetaSyncContext& ctx, E& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE) {
        int32_t local = static_cast<int32_t>(v);
        Sync(ctx, local, opts);
        if (ctx.is_read) v = static_cast<E>(local);
    }

    // Opens a list container; its element count, or -1 when the list is skipped.
    static int32_t SyncBeginListGetSize(const MetaSyncContext& ctx, size_t count, MetaSyncFieldOpts opts);

    template <class T>
    static int32_t SyncBeginList(const MetaSyncContext& ctx, std::vector<T>& v, MetaSyncFieldOpts& opts) {
        int32_t n = SyncBeginListGetSize(ctx, v.size(), opts);
        if (n != -1) {
            // The announced count is only a hint: a lying header must not reserve gigabytes.
            if (ctx.is_read) v.reserve(v.size() + static_cast<size_t>(std::min(n, MAX_LIST_RESERVE)));
            opts = MetaSyncFieldOpts::NONE;
        }
        return n;
    }
    static void SyncEndList(const MetaSyncContext& ctx);

    static void Sync(const MetaSyncContext& ctx, std::vector<int32_t>& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE) {
        SyncScalarList(ctx, v, opts);
    }
    static void Sync(const MetaSyncContext& ctx, std::vector<uint32_t>& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE) {
        SyncScalarList(ctx, v, opts);
    }

    // A list of enumeration values, through tmp_enums_list.
    template <class E>
        requires std::is_enum_v<E>
    static void SyncEnumList(const MetaSyncContext& ctx, std::vector<E>& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE) {
        tmp_enums_list.clear();
        if (!ctx.is_read)
            for (E e : v) tmp_enums_list.push_back(static_cast<int32_t>(e));
        Sync(ctx, tmp_enums_list, opts);
        if (ctx.is_read)
            for (int32_t i : tmp_enums_list) v.push_back(static_cast<E>(i));
    }

    // A list of structures of one fixed class.
    template <MetaStruct T>
    static void Sync(const MetaSyncContext& ctx, std::vector<T>& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE) {
        int32_t n = SyncBeginList(ctx, v, opts);
        if (n == -1) return;
        if (ctx.is_read) {
            v.clear();
            for (int32_t i = 0; i < n; ++i) {
                T item;
                Sync(ctx, item, opts);
                v.push_back(std::move(item));
            }
        } else {
            for (int32_t i = 0; i < n; ++i) Sync(ctx, v[static_cast<size_t>(i)], opts);
        }
        SyncEndList(ctx);
    }

    // A list of polymorphic structures, each of a class derived from T.
    template <MetaStruct T>
    static void SyncGeneric(const MetaSyncContext& ctx, std::vector<std::shared_ptr<T>>& v,
                            MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE) {
        int32_t n = SyncBeginList(ctx, v, opts);
        if (n == -1) return;
        for (int32_t i = 0; i < n; ++i) {
            if (ctx.is_read) {
                v.push_back(CastTo<T>(SyncGeneric(ctx, std::shared_ptr<IMetaStruct>(), opts)));
            } else {
                SyncGeneric(ctx, v[static_cast<size_t>(i)], opts);
            }
        }
        SyncEndList(ctx);
    }

    // One nested structure of fixed class: a container of its fields, no class id.
    template <MetaStruct T>
    static void Sync(const MetaSyncContext& ctx, T& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE) {
        if (ctx.CanReadField(opts)) {
            MetaIoError e = ctx.reader->BeginContainer();
            if (canSkipOptionalRead(e, opts)) {
                LogWarn("Skipping optional struct field");
                return;
            }
            ensure(e);
            v.reset();
            v.syncFields(ctx);
            ensure(ctx.reader->EndContainer());
        } else if (ctx.CanWriteField(opts)) {
            ensure(ctx.writer->BeginContainer(getWriteFieldsCount(ctx, v)));
            v.syncFields(ctx);
            ensure(ctx.writer->EndContainer());
        }
    }
    // The same for a structure held by reference; an absent one is created on reading.
    template <MetaStruct T>
    static void Sync(const MetaSyncContext& ctx, std::shared_ptr<T>& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE) {
        if (!v) {
            if (!ctx.CanReadField(opts)) {
                if (ctx.CanWriteField(opts)) throw engine::NullReferenceException("A nested structure to write is absent.");
                return;
            }
            v = std::make_shared<T>();
        }
        Sync(ctx, *v, opts);
    }

    // One polymorphic structure: a container of the class id, then the fields.
    // On reading it returns a new structure of the class named on the wire.
    static std::shared_ptr<IMetaStruct> SyncGeneric(const MetaSyncContext& ctx, std::shared_ptr<IMetaStruct> v,
                                                    MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE);

    // A polymorphic field of declared class T; a structure of another class is a cast failure.
    template <MetaStruct T>
    static void SyncGeneric(const MetaSyncContext& ctx, std::shared_ptr<T>& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE) {
        std::shared_ptr<IMetaStruct> r = SyncGeneric(ctx, std::static_pointer_cast<IMetaStruct>(v), opts);
        if (ctx.is_read && !HasFlag(opts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK)) v = CastTo<T>(std::move(r));
    }

    // Sync that never throws: NONE, the error that ended the pass, or GENERIC.
    template <class T>
    static MetaIoError SyncSafe(const MetaSyncContext& ctx, T& v, MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE) {
        try {
            Sync(ctx, v, opts);
            return MetaIoError::NONE;
        } catch (const MetaException& e) {
            LogError(std::string(e.what()) + " " + Where<T>());
            return e.err;
        } catch (const std::exception& e) {
            LogError(std::string(e.what()) + " " + Where<T>());
            return MetaIoError::GENERIC;
        }
    }

    static int32_t getWriteFieldsCount(const MetaSyncContext& ctx, const IMetaStruct& v) {
        return ctx.IsMaskUsed() ? v.getWritableFieldsCount() : v.getFieldsCount();
    }

    // Writes `src` to memory and returns a reading context over those bytes
    // (no factory; the caller sets one). The context owns stream, reader and writer.
    template <MetaStruct T>
    static MetaSyncContext PrepareForClone(T& src) {
        auto holder = MakeCloneBuffers();
        MetaSyncContext wctx = MetaSyncContext::NewForWrite(CloneWriter(holder));
        Sync(wctx, src, MetaSyncFieldOpts::NONE);
        return FinishCloneBuffers(std::move(holder), wctx.opts);
    }

    template <class T>
    static void ClearList(std::vector<T>& v) {
        v.clear();
    }
    template <MetaStruct T>
    static void Reset(T& v) {
        v.reset();
    }
    template <MetaStruct T>
    static void Reset(std::shared_ptr<T>& v) {
        if (!v) v = std::make_shared<T>();
        v->reset();
    }

    static constexpr int32_t MAX_LIST_RESERVE = 4096;

private:
    template <class L>
    static void SyncScalarList(const MetaSyncContext& ctx, L& v, MetaSyncFieldOpts opts) {
        int32_t n = SyncBeginList(ctx, v, opts);
        if (n == -1) return;
        for (int32_t i = 0; i < n; ++i) {
            if (ctx.is_read) {
                typename L::value_type item{};
                Sync(ctx, item, opts);
                v.push_back(item);
            } else {
                Sync(ctx, v[static_cast<size_t>(i)], opts);
            }
        }
        SyncEndList(ctx);
    }

    template <class T>
    static std::shared_ptr<T> CastTo(std::shared_ptr<IMetaStruct> s) {
        if (!s) return nullptr;
        auto t = std::dynamic_pointer_cast<T>(std::move(s));
        if (!t) throw std::bad_cast();
        return t;
    }

    template <class T>
    static std::string Where() {
        return std::string("(while syncing ") + typeid(T).name() + ")";
    }

    static std::shared_ptr<void> MakeCloneBuffers();
    static IDataWriter* CloneWriter(const std::shared_ptr<void>& holder);
    static MetaSyncContext FinishCloneBuffers(std::shared_ptr<void> holder, MetaSyncContextOpts opts);
};

} // namespace metagen
