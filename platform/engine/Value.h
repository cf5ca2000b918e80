#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace yr {

class Value;

// Something a Value can call: a script function or a native one. A call that fails throws
// (a script function's error as ScriptError with its traceback).
class Callable {
  public:
    virtual ~Callable() = default;
    virtual std::vector<Value> invoke(const std::vector<Value>& args) const = 0;
};

// A small dynamic value: what event arguments and script calls carry (nil, bool, integer,
// real, text, list, keyed table, callable).
class Value {
  public:
    using List = std::vector<Value>;
    using Table = std::map<std::string, Value, std::less<>>;
    using Function = std::shared_ptr<const Callable>;
    using NativeFn = std::function<std::vector<Value>(const std::vector<Value>&)>;
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(long i) : v_(static_cast<int64_t>(i)) {}
    Value(long long i) : v_(static_cast<int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<int64_t>(i)) {}
    Value(unsigned long i) : v_(static_cast<int64_t>(i)) {}
    Value(unsigned long long i) : v_(static_cast<int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float d) : v_(static_cast<double>(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(List l) : v_(std::make_shared<List>(std::move(l))) {}
    Value(Table t) : v_(std::make_shared<Table>(std::move(t))) {}
    Value(Function f) {
        if (f) v_ = std::move(f);
    }
    // A native function as a value (scripts see it as a function).
    static Value function(NativeFn fn);
    // Lists and tables shared with their maker (the script host keeps a table's identity in
    // the pointer's deleter).
    static Value shared(std::shared_ptr<List> l) {
        Value v;
        if (l) v.v_ = std::move(l);
        return v;
    }
    static Value shared(std::shared_ptr<Table> t) {
        Value v;
        if (t) v.v_ = std::move(t);
        return v;
    }

    bool isNil() const { return v_.index() == 0; }
    bool isBool() const { return v_.index() == 1; }
    bool isInt() const { return v_.index() == 2; }
    bool isReal() const { return v_.index() == 3; }
    bool isNumber() const { return isInt() || isReal(); }
    bool isString() const { return v_.index() == 4; }
    bool isList() const { return v_.index() == 5; }
    bool isTable() const { return v_.index() == 6; }
    bool isFunction() const { return v_.index() == 7; }
    // The kind's name as the scripts say it: nil, boolean, number, string, table, function.
    const char* kindName() const;

    // Lenient readers: a value of another kind gives the fallback.
    bool asBool(bool fallback = false) const { return isBool() ? std::get<1>(v_) : fallback; }
    // A real is cut toward zero and saturates at the int64 range; NaN gives the fallback.
    int64_t asInt(int64_t fallback = 0) const {
        if (isInt()) return std::get<2>(v_);
        if (isReal()) return realToInt(std::get<3>(v_), fallback);
        return fallback;
    }
    double asReal(double fallback = 0) const {
        if (isReal()) return std::get<3>(v_);
        if (isInt()) return static_cast<double>(std::get<2>(v_));
        return fallback;
    }
    const std::string& asString() const {
        static const std::string empty;
        return isString() ? std::get<4>(v_) : empty;
    }
    const List& asList() const {
        static const List empty;
        return isList() ? *std::get<5>(v_) : empty;
    }
    const Table& asTable() const {
        static const Table empty;
        return isTable() ? *std::get<6>(v_) : empty;
    }
    const Function& asFunction() const {
        static const Function none;
        return isFunction() ? std::get<7>(v_) : none;
    }
    // The shared object behind a list, table or function (nullptr for other kinds).
    const void* identity() const;
    std::shared_ptr<const List> listHandle() const { return isList() ? std::get<5>(v_) : nullptr; }
    std::shared_ptr<const Table> tableHandle() const {
        return isTable() ? std::get<6>(v_) : nullptr;
    }
    // Calls a function value; a value of another kind throws.
    std::vector<Value> call(const std::vector<Value>& args = {}) const;

    // Truthiness as the scripts see it: nil and false are false, everything else true.
    bool truthy() const { return !isNil() && !(isBool() && !std::get<1>(v_)); }

    // Text form for logs: nil, true/false, integers, reals with up to 14 digits, texts as is.
    std::string toString() const;

    bool operator==(const Value& o) const;

    static int64_t realToInt(double d, int64_t fallback) {
        if (std::isnan(d)) return fallback;
        // 2^63 is exact as a double; every double below it converts without overflow.
        constexpr double kLimit = 9223372036854775808.0;
        if (d >= kLimit) return std::numeric_limits<int64_t>::max();
        if (d < -kLimit) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<List>,
                 std::shared_ptr<Table>, Function>
        v_;
};

using ValueList = std::vector<Value>;

}  // namespace yr
