#include "src/object/server/ServerObject.h"

#include <charconv>

const std::string ServerObject::kNoTexts;

yr::Value ServerObject::value(ServerKey k) const {
    const ServerField& x = f(k);
    switch (x.kind) {
        case ServerField::Nil: return yr::Value();
        case ServerField::Bool: return yr::Value(x.b);
        case ServerField::Int: return yr::Value(static_cast<long long>(x.i));
        case ServerField::Real: return yr::Value(x.d);
        case ServerField::Text: return yr::Value(text(x));
    }
    return yr::Value();
}

bool ServerObject::textFormEquals(ServerKey k, std::string_view t) const {
    const ServerField& x = f(k);
    switch (x.kind) {
        case ServerField::Nil: return false;
        case ServerField::Text: return text(x) == t;
        case ServerField::Int: {
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, x.i);
            return std::string_view(buf, static_cast<size_t>(r.ptr - buf)) == t;
        }
        default: return value(k).toString() == t;
    }
}

std::string ServerObject::idText() const {
    return f(ServerKey::id).kind == ServerField::Nil ? std::string() : value(ServerKey::id).toString();
}

std::string ServerObject::portText() const {
    return f(ServerKey::port).kind == ServerField::Nil ? std::string()
                                                       : value(ServerKey::port).toString();
}

bool ServerObject::isNumber(ServerKey k) const {
    return f(k).kind == ServerField::Int || f(k).kind == ServerField::Real;
}

double ServerObject::number(ServerKey k) const {
    const ServerField& x = f(k);
    if (x.kind == ServerField::Int) return static_cast<double>(x.i);
    if (x.kind == ServerField::Real) return x.d;
    return 0;
}

bool ServerObject::numberIs(ServerKey k, double n) const { return isNumber(k) && number(k) == n; }
