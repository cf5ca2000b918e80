#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

// The table dump of the log. A table is a list (keys 1..n) or a map from text key to value;
// nested lists are dumped as nested tables. Title "" = no title.
//   print_r(map{a=1}, "T") logs "T = \n{\n    a = 1,\n},\n"
// nil or false: nothing; any other non-table value: "table:" and the value on the script print.
std::string print_r_text(const std::map<std::string, yr::Value>& table, std::string_view title = "");
std::string print_r_text(const yr::Value::List& table, std::string_view title = "");
// A list or keyed table as a value (a list's items first, then the keyed ones).
std::string print_r_text(const yr::Value& table, std::string_view title = "");
void print_r(const yr::Value& value, std::string_view title = "");
void print_r(const std::map<std::string, yr::Value>& table, std::string_view title = "");
void dump(const yr::Value& value, std::string_view title = "");
void dump(const std::map<std::string, yr::Value>& table, std::string_view title = "");
