#include "src/utils/helper.h"

#include "platform/engine/Log.h"
#include "platform/script/ScriptHost.h"

namespace {

void block(std::string& out, const yr::Value::List& list, int depth);

void entry(std::string& out, const std::string& key, const yr::Value& v, int depth) {
    out += std::string(4 * (depth + 1), ' ') + key + " = ";
    if (v.isList()) {
        block(out, v.asList(), depth + 1);
    } else {
        out += v.toString() + ",\n";
    }
}

void close(std::string& out, int depth) { out += std::string(4 * depth, ' ') + "},\n"; }

void block(std::string& out, const yr::Value::List& list, int depth) {
    out += "\n" + std::string(4 * depth, ' ') + "{\n";
    for (size_t i = 0; i < list.size(); ++i) entry(out, std::to_string(i + 1), list[i], depth);
    close(out, depth);
}

std::string head(std::string_view title) {
    return title.empty() ? std::string() : std::string(title) + " = ";
}

}  // namespace

std::string print_r_text(const std::map<std::string, yr::Value>& table, std::string_view title) {
    std::string out = head(title) + "\n{\n";
    for (const auto& [k, v] : table) entry(out, k, v, 0);
    close(out, 0);
    return out;
}

std::string print_r_text(const yr::Value::List& table, std::string_view title) {
    std::string out = head(title);
    block(out, table, 0);
    return out;
}

void print_r(const yr::Value& value, std::string_view title) {
    if (!value.truthy()) return;
    if (!value.isList()) {
        yr::scriptPrint("table:\t" + value.toString());
        return;
    }
    yr::log(print_r_text(value.asList(), title));
}

void print_r(const std::map<std::string, yr::Value>& table, std::string_view title) {
    yr::log(print_r_text(table, title));
}

void dump(const yr::Value& value, std::string_view title) { print_r(value, title); }
void dump(const std::map<std::string, yr::Value>& table, std::string_view title) {
    print_r(table, title);
}
