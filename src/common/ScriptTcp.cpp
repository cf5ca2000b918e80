/*
 * Lets scripts write and send game messages and listen for incoming ones. BinaryWriter.new returns
 * a table of closures around one shared writer, whose send() passes it to the game simulator.
 * ActionEventHandler.Bind adds an observer that wraps each delivered message in a reader table for
 * the script function, and UnBind removes it again. The reader table reaches its message through a
 * shared box that is emptied after the delivery, so a reader kept by the script raises an error
 * and touches no dead message.
 */
#include "src/common/ScriptTcp.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/native/BinaryStream.h"
#include "platform/native/YRGameSimulator.h"
#include "platform/native/YRPriorityNotificationCenter.h"
#include "platform/script/ScriptHost.h"
#include "src/common/ScriptArgs.h"
#include "src/utils/PropertyDictionaryReader.h"

namespace ScriptTcp {
namespace {

using yr::ScriptCall;
using yr::Value;
using yr::ValueList;

// The limits are those of uint16_t, so the cast in writerObject loses nothing: 65535 passes, while
// 65536 and -1 raise.
int messageId(const Value& v, const char* what) {
    if (!v.isNumber() || v.asInt(-1) < 0 || v.asInt(-1) > 0xFFFF)
        throw std::runtime_error(std::string(what) +
                                 ": the message id must be a number from 0 to 65535");
    return static_cast<int>(v.asInt());
}

// The arguments of a method called with ':' on an object table made here (the table first).
ValueList argsOf(const ValueList& a) {
    // Drops the leading table, so w:WriteInt(5) and w.WriteInt(5) both leave 5 as the first
    // argument. The object may arrive as a table or as a list, hence both tests.
    if (!a.empty() && (a[0].isTable() || a[0].isList())) return ValueList(a.begin() + 1, a.end());
    return a;
}

// Guards the a[0] that the writers read next, so it has to run after argsOf and before that
// access. Kind 'n' asks for a number and any other kind for a string.
void need(const ValueList& a, const char* name, char kind) {
    bool ok = !a.empty() && (kind == 'n' ? a[0].isNumber() : a[0].isString());
    if (!ok)
        throw std::runtime_error(std::string(name) + ": argument 1 must be " +
                                 (kind == 'n' ? "a number" : "a string") + ", got " +
                                 (a.empty() ? "nil" : a[0].kindName()));
}

// A writer object: Write* methods and send().
Value writerObject(int id) {
    // The closures below each hold this pointer, so they all write to the same message, and the
    // writer lives as long as the script keeps one of them.
    auto w = std::make_shared<BinaryWriter>(static_cast<uint16_t>(id));
    Value::Table t;
    // The inner closure keeps name as a bare pointer, which holds because the callers pass string
    // literals. The outer capture by reference is used only while this function runs.
    auto number = [&](const char* name, void (BinaryWriter::*fn)(int64_t)) {
        t[name] = Value::function([w, name, fn](const ValueList& raw) {
            auto a = argsOf(raw);
            need(a, name, 'n');
            ((*w).*fn)(a[0].asInt());
            return ValueList{};
        });
    };
    number("WriteChar", &BinaryWriter::WriteChar);
    number("WriteShort", &BinaryWriter::WriteShort);
    number("WriteInt", &BinaryWriter::WriteInt);
    number("WriteLLong", &BinaryWriter::WriteLLong);
    t["WriteFloat"] = Value::function([w](const ValueList& raw) {
        auto a = argsOf(raw);
        need(a, "WriteFloat", 'n');
        // Narrowed to single precision, so 0.1 goes out as the nearest float; WriteDouble keeps
        // the full value.
        w->WriteFloat(static_cast<float>(a[0].asReal()));
        return ValueList{};
    });
    t["WriteDouble"] = Value::function([w](const ValueList& raw) {
        auto a = argsOf(raw);
        need(a, "WriteDouble", 'n');
        w->WriteDouble(a[0].asReal());
        return ValueList{};
    });
    t["WriteString"] = Value::function([w](const ValueList& raw) {
        auto a = argsOf(raw);
        need(a, "WriteString", 's');
        // Unlike the number writers, this one hands the result of the write back to the script.
        return ValueList{w->WriteString(a[0].asString())};
    });
    t["send"] = Value::function([w](const ValueList&) {
        return ValueList{YRGameSimulator::sharedGameSimulator()->send(*w)};
    });
    return Value(std::move(t));
}

// A reader object over one delivered message; the box empties when the delivery ends.
struct ReaderBox {
    // Not owned. It is set before the script function runs and is null again once that function
    // has returned or thrown.
    iBinaryReader* reader = nullptr;
};

// The closures capture the box and not the reader itself, so emptying the box once cuts off every
// method of the table, wherever the script has stored it.
Value readerObject(const std::shared_ptr<ReaderBox>& box) {
    Value::Table t;
    auto add = [&](const char* name, std::function<Value(iBinaryReader&)> read) {
        t[name] = Value::function([box, name, read](const ValueList&) {
            if (!box->reader)
                throw std::runtime_error(std::string(name) + ": the message reader is gone");
            return ValueList{read(*box->reader)};
        });
    };
    add("ReadChar", [](iBinaryReader& r) { return Value(r.ReadChar()); });
    add("ReadShort", [](iBinaryReader& r) { return Value(r.ReadShort()); });
    add("ReadInt", [](iBinaryReader& r) { return Value(r.ReadInt()); });
    add("ReadLLong", [](iBinaryReader& r) { return Value(static_cast<long long>(r.ReadLLong())); });
    add("ReadFloat", [](iBinaryReader& r) { return Value(r.ReadFloat()); });
    add("ReadDouble", [](iBinaryReader& r) { return Value(r.ReadDouble()); });
    add("ReadString", [](iBinaryReader& r) { return Value(r.ReadString()); });
    add("failed", [](iBinaryReader& r) { return Value(r.failed()); });
    // A property block at the reader's place: the table, or nil and why not.
    t["getPropertyTable"] = Value::function([box](const ValueList&) {
        if (!box->reader) throw std::runtime_error("getPropertyTable: the message reader is gone");
        auto result = getPropertyTable(*box->reader);
        // A block that cannot be read is no script error: the script gets two results, nil and the
        // message, and can test the first.
        if (!result.ok()) return ValueList{Value(), result.message};
        Value::Table out;
        for (const auto& [k, v] : *result.table) out[k] = v;
        return ValueList{Value(std::move(out))};
    });
    return Value(std::move(t));
}

}  // namespace

void install() {
    auto& host = yr::ScriptHost::instance();
    host.registerFunction("BinaryWriter.new", [](const ScriptCall& c) {
        ScriptArgs::check(c, "BinaryWriter.new", "n");
        return ValueList{writerObject(messageId(c[0], "BinaryWriter.new"))};
    });
    host.registerFunction("ActionEventHandler.Bind", [](const ScriptCall& c) {
        ScriptArgs::check(c, "ActionEventHandler.Bind", "nf");
        int id = messageId(c[0], "ActionEventHandler.Bind");
        auto handle = YRPriorityNotificationCenter::sharedPriorityNotificationCenter()->addObserver(
            id, [fn = c[1]](iBinaryReader& r) {
                // Each delivery gets a box of its own, so a reader kept from an earlier message
                // does not come back to life with the next one.
                auto box = std::make_shared<ReaderBox>();
                box->reader = &r;
                // The destructor empties the box on every way out, also when the script function
                // throws.
                struct Close {
                    std::shared_ptr<ReaderBox> box;
                    ~Close() { box->reader = nullptr; }
                } close{box};
                // The call goes through a local copy, so the function value stays alive even if
                // the handler unbinds itself and the observer holding fn is dropped meanwhile.
                Value keep = fn;
                keep.call({readerObject(box)});
            });
        return ValueList{static_cast<long long>(handle)};
    });
    host.registerFunction("ActionEventHandler.UnBind", [](const ScriptCall& c) {
        ScriptArgs::check(c, "ActionEventHandler.UnBind", "nn");
        // Removal takes the handle that Bind returned together with the message id it was bound
        // to, so the script has to keep both.
        YRPriorityNotificationCenter::sharedPriorityNotificationCenter()->removeObserver(
            static_cast<YRPriorityNotificationCenter::ObserverHandle>(c[0].asInt()),
            messageId(c[1], "ActionEventHandler.UnBind"));
        return ValueList{};
    });
}

}  // namespace ScriptTcp
