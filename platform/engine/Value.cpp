#include "platform/engine/Value.h"

#include <cmath>
#include <cstdio>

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
