#include "platform/engine/Value.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace yr {

std::string Value::toString() const {
    switch (v_.index()) {
        case 0:
            return "nil";
        case 1:
            return std::get<1>(v_) ? "true" : "false";
        case 2:
            return std::to_string(std::get<2>(v_));
        case 3: {
            double d = std::get<3>(v_);
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
                return std::to_string(static_cast<int64_t>(d));
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.14g", d);
            return buf;
        }
        case 4:
            return std::get<4>(v_);
        case 5: {
            std::string out = "{";
            const auto& l = *std::get<5>(v_);
            for (size_t i = 0; i < l.size(); ++i) {
                if (i) out += ", ";
                out += l[i].toString();
            }
            return out + "}";
        }
        case 7: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "function: %p", identity());
            return buf;
        }
        default: {
            std::string out = "{";
            for (const auto& [k, v] : *std::get<6>(v_)) {
                if (out.size() > 1) out += ", ";
                out += k + "=" + v.toString();
            }
            return out + "}";
        }
    }
}

namespace {
class NativeCallable : public Callable {
  public:
    explicit NativeCallable(Value::NativeFn fn) : fn_(std::move(fn)) {}
    std::vector<Value> invoke(const std::vector<Value>& args) const override { return fn_(args); }

  private:
    Value::NativeFn fn_;
};
}  // namespace

Value Value::function(NativeFn fn) {
    if (!fn) return Value();
    return Value(Function(std::make_shared<NativeCallable>(std::move(fn))));
}

const char* Value::kindName() const {
    static const char* const names[] = {"nil",    "boolean", "number", "number",
                                        "string", "table",   "table",  "function"};
    return names[v_.index()];
}

const void* Value::identity() const {
    switch (v_.index()) {
        case 5: return std::get<5>(v_).get();
        case 6: return std::get<6>(v_).get();
        case 7: return std::get<7>(v_).get();
        default: return nullptr;
    }
}

std::vector<Value> Value::call(const std::vector<Value>& args) const {
    if (!isFunction()) throw std::runtime_error(std::string("attempt to call a ") + kindName() + " value");
    return asFunction()->invoke(args);
}

bool Value::operator==(const Value& o) const {
    if (isNumber() && o.isNumber()) {
        if (isInt() && o.isInt()) return asInt() == o.asInt();
        return asReal() == o.asReal();
    }
    if (v_.index() != o.v_.index()) return false;
    if (isList()) return asList() == o.asList();
    if (isTable()) return asTable() == o.asTable();
    return v_ == o.v_;
}

}  // namespace yr
