/*
 * Turns a value into indented text through two functions that call each other: block writes the
 * braces and passes each pair to entry, which writes one line for a plain value or calls block one
 * level deeper. The print_r_text overloads start this walk at depth 0, and print_r sends the
 * result to the log.
 */
#include "src/utils/helper.h"

#include "platform/engine/Log.h"
#include "platform/script/ScriptHost.h"

namespace {

bool isTableKind(const yr::Value& v) { return v.isList() || v.isTable(); }

// Declared ahead because entry, defined first, needs it for nested tables.
void block(std::string& out, const yr::Value& table, int depth);

// A value's text in a dump: functions by kind and identity.
std::string text(const yr::Value& v) {
    return v.isFunction() ? yr::ScriptHost::identityText(v) : v.toString();
}

void entry(std::string& out, const std::string& key, const yr::Value& v, int depth) {
    // Pairs stand one step inside the braces of their block: at depth 1 the braces have 4 spaces
    // and the pairs 8.
    out += std::string(4 * (depth + 1), ' ') + key + " = ";
    if (isTableKind(v)) {
        block(out, v, depth + 1);
    } else {
        out += text(v) + ",\n";
    }
}

void close(std::string& out, int depth) { out += std::string(4 * depth, ' ') + "},\n"; }

void block(std::string& out, const yr::Value& table, int depth) {
    out += "\n" + std::string(4 * depth, ' ') + "{\n";
    const auto& list = table.asList();
    // List keys are printed from 1, so list[0] appears as "1 = ".
    for (size_t i = 0; i < list.size(); ++i) entry(out, std::to_string(i + 1), list[i], depth);
    for (const auto& [k, v] : table.asTable()) entry(out, k, v, depth);
    close(out, depth);
}

std::string head(std::string_view title) {
    return title.empty() ? std::string() : std::string(title) + " = ";
}

}  // namespace

std::string print_r_text(const std::map<std::string, yr::Value>& table, std::string_view title) {
    // Writes the opening by hand because block takes a Value; the text is the same as block gives
    // at depth 0.
    std::string out = head(title) + "\n{\n";
    for (const auto& [k, v] : table) entry(out, k, v, 0);
    close(out, 0);
    return out;
}

std::string print_r_text(const yr::Value::List& table, std::string_view title) {
    std::string out = head(title);
    block(out, yr::Value(table), 0);
    return out;
}

std::string print_r_text(const yr::Value& table, std::string_view title) {
    std::string out = head(title);
    block(out, table, 0);
    return out;
}

void print_r(const yr::Value& value, std::string_view title) {
    if (!value.truthy()) return;
    if (!isTableKind(value)) {
        yr::scriptPrint("table:\t" + text(value));
        return;
    }
    yr::log(print_r_text(value, title));
}

void print_r(const std::map<std::string, yr::Value>& table, std::string_view title) {
    yr::log(print_r_text(table, title));
}

void dump(const yr::Value& value, std::string_view title) { print_r(value, title); }
void dump(const std::map<std::string, yr::Value>& table, std::string_view title) {
    print_r(table, title);
}
