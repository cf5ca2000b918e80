/*
 * Answers questions about one server's properties by key, from either of two sources: its run of
 * fields in the shared store, or its own property table once it has one. The read template picks
 * the source and hands the found value to a lambda, so each query is written once for both forms.
 * Scalars and texts are compared in place where possible.
 */
#include "src/object/server/ServerObject.h"

#include <bit>
#include <charconv>

namespace {

// A stored field read like a yr::Value, without making one (absent: nil).
class Stored {
  public:
    using Field = ServerObject::Field;
    Stored(const ServerObject::Fields& fields, const Field* f) : fields_(fields), f_(f) {}

    bool isNil() const { return !f_; }
    bool isInt() const { return f_ && f_->kind == Field::Int; }
    bool isReal() const { return f_ && f_->kind == Field::Real; }
    bool isNumber() const { return isInt() || isReal(); }
    bool isString() const { return f_ && f_->kind == Field::Text; }
    // A kind other than Int takes the detour through yr::Value, so its conversion rules apply.
    int64_t asInt() const { return isInt() ? int64_t(f_->bits) : toValue().asInt(); }
    double asReal() const {
        if (isReal()) return std::bit_cast<double>(f_->bits);
        return isInt() ? double(int64_t(f_->bits)) : 0;
    }
    std::string_view asString() const {
        return isString() ? fields_.text(*f_) : std::string_view();
    }
    std::string toString() const { return toValue().toString(); }
    yr::Value toValue() const { return f_ ? fields_.value(*f_) : yr::Value(); }

  private:
    const ServerObject::Fields& fields_;
    const Field* f_;
};

}  // namespace

yr::Value ServerObject::Fields::value(const Field& f) const {
    switch (f.kind) {
        case Field::Int:
            return yr::Value(static_cast<long long>(int64_t(f.bits)));
        case Field::Real:
            return yr::Value(std::bit_cast<double>(f.bits));
        case Field::Bool:
            return yr::Value(f.bits != 0);
        case Field::Text:
            return yr::Value(text(f));
        case Field::Nested:
            // For a nested list or object, bits is an index into nested.
            return nested[f.bits];
    }
    return yr::Value();
}

// fn is compiled for both Stored and yr::Value, and must return the same type for both.
template <class Fn>
auto ServerObject::read(std::string_view key, Fn fn) const {
    if (fields_ && !hasTable()) {
        // A linear scan over this server's run; FieldsBuilder leaves one field per key, so the
        // first match is the only one.
        for (uint32_t i = begin_; i < end_; ++i) {
            const Field& f = fields_->fields[i];
            if (fields_->keys[f.key] == key) return fn(Stored(*fields_, &f));
        }
        return fn(Stored(*fields_, nullptr));
    }
    static const yr::Value nil;
    const auto& t = getPT();
    auto it = t->find(key);
    return fn(it == t->end() ? nil : it->second);
}

yr::Value ServerObject::value(std::string_view key) const {
    return read(key, [](const auto& v) -> yr::Value {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, yr::Value>)
            return v;
        else
            return v.toValue();
    });
}

std::shared_ptr<PropertyTable> ServerObject::makeTable() const {
    auto t = std::make_shared<PropertyTable>();
    if (!fields_) return t;
    t->reserve(end_ - begin_);
    for (uint32_t i = begin_; i < end_; ++i) {
        const Field& f = fields_->fields[i];
        // keys holds each key text once, and f.key is its index there.
        t->emplace(fields_->keys[f.key], fields_->value(f));
    }
    return t;
}

bool ServerObject::textFormEquals(std::string_view key, std::string_view t) const {
    return read(key, [t](const auto& v) {
        if (v.isNil()) return false;
        if (v.isString()) return v.asString() == t;
        if (v.isInt()) {  // the text form of a whole number, without a string made for it
            // The longest int64_t text is 20 characters, so 24 always suffice; 12 matches "12" but
            // not "012".
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, v.asInt());
            return std::string_view(buf, size_t(r.ptr - buf)) == t;
        }
        return v.toString() == t;
    });
}

std::string ServerObject::textForm(std::string_view key) const {
    return read(key, [](const auto& v) { return v.isNil() ? std::string() : v.toString(); });
}

bool ServerObject::numberIs(std::string_view key, double n) const {
    // Without the isNumber test, an absent key in the store would equal 0, as Stored::asReal gives
    // 0 for it. Int 1 and Real 1.0 both match n = 1, the text "1" does not.
    return read(key, [n](const auto& v) { return v.isNumber() && v.asReal() == n; });
}

bool ServerObject::isNumber(std::string_view key) const {
    return read(key, [](const auto& v) { return v.isNumber(); });
}

double ServerObject::number(std::string_view key) const {
    return read(key, [](const auto& v) { return v.asReal(); });
}
