#pragma once
// Reading docs/*.md for the doc checks: sections by heading, the pipe tables in them, the
// backticked and quoted parts of a cell, and the example blocks of docs/http.md.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace doc {

inline std::string read(const std::string& name) {
    std::ifstream in(std::string(LOGIN_SOURCE_DIR) + "/docs/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) out.push_back(l);
    return out;
}

inline std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The parts of a text between the separators.
inline std::vector<std::string> cellsOf(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string part; std::getline(ss, part, sep);) out.push_back(part);
    return out;
}

// A heading and the text up to the next heading of the same or a higher level.
struct Section {
    std::string heading;  // without the #s
    std::string body;
};

inline std::vector<Section> sections(const std::string& text, int level) {
    std::vector<Section> out;
    const std::string mark = std::string(level, '#') + " ";
    bool in = false;
    for (const auto& l : lines(text)) {
        size_t hashes = l.find_first_not_of('#');
        bool heading = hashes != std::string::npos && hashes > 0 && l[hashes] == ' ';
        if (heading && static_cast<int>(hashes) <= level) {
            in = l.rfind(mark, 0) == 0;
            if (in) out.push_back({l.substr(mark.size()), ""});
            continue;
        }
        if (in) out.back().body += l + "\n";
    }
    return out;
}

inline std::optional<Section> section(const std::string& text, int level,
                                      const std::string& heading) {
    for (auto& s : sections(text, level))
        if (s.heading == heading) return s;
    return std::nullopt;
}

// One pipe table: its header cells and its rows, cells trimmed.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // The cell of a row under a header name; "" when the table has no such column.
    std::string at(const std::vector<std::string>& row, const std::string& column) const {
        for (size_t i = 0; i < header.size() && i < row.size(); ++i)
            if (header[i] == column) return row[i];
        return {};
    }
};

inline std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::string t = trim(line);
    if (t.size() < 2 || t.front() != '|') return out;
    t = t.substr(1, t.size() - (t.back() == '|' ? 2 : 1));
    std::string cell;
    bool code = false;
    for (char c : t) {
        if (c == '`') code = !code;
        if (c == '|' && !code) {
            out.push_back(trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    out.push_back(trim(cell));
    return out;
}

inline std::vector<Table> tables(const std::string& text) {
    std::vector<Table> out;
    auto ls = lines(text);
    for (size_t i = 0; i + 1 < ls.size(); ++i) {
        auto head = cells(ls[i]);
        auto rule = cells(ls[i + 1]);
        if (head.empty() || rule.empty() || rule[0].find("---") == std::string::npos) continue;
        Table t{head, {}};
        for (i += 2; i < ls.size() && !cells(ls[i]).empty(); ++i) t.rows.push_back(cells(ls[i]));
        out.push_back(std::move(t));
    }
    return out;
}

// The first table of the text whose header starts with these columns.
inline std::optional<Table> table(const std::string& text,
                                  const std::vector<std::string>& columns) {
    for (auto& t : tables(text)) {
        if (t.header.size() < columns.size()) continue;
        if (std::equal(columns.begin(), columns.end(), t.header.begin())) return t;
    }
    return std::nullopt;
}

// Every part of a cell between backticks, in order.
inline std::vector<std::string> backticked(const std::string& cell) {
    std::vector<std::string> out;
    for (size_t p = cell.find('`'); p != std::string::npos;) {
        size_t e = cell.find('`', p + 1);
        if (e == std::string::npos) break;
        out.push_back(cell.substr(p + 1, e - p - 1));
        p = cell.find('`', e + 1);
    }
    return out;
}
inline std::string firstBackticked(const std::string& cell) {
    auto all = backticked(cell);
    return all.empty() ? std::string() : all.front();
}
// The first part between double quotes.
inline std::string firstQuoted(const std::string& text) {
    size_t b = text.find('"');
    size_t e = b == std::string::npos ? b : text.find('"', b + 1);
    return e == std::string::npos ? std::string() : text.substr(b + 1, e - b - 1);
}

// An example block "```lang accepted|refused Layout" with the "Effect:" line after it.
struct Example {
    bool accepted;
    std::string layout, body;
    std::string effectKind;  // the first word after "Effect:"
    std::string effectArg;   // its first quoted or backticked part
    std::string effectLine;
};

inline std::vector<Example> examples(const std::string& text) {
    std::vector<Example> out;
    auto ls = lines(text);
    for (size_t i = 0; i < ls.size(); ++i) {
        if (ls[i].rfind("```", 0) != 0) continue;
        std::stringstream info(ls[i].substr(3));
        std::string lang, kind, layout;
        info >> lang >> kind >> layout;
        size_t end = i + 1;
        std::string body;
        for (; end < ls.size() && ls[end].rfind("```", 0) != 0; ++end) body += ls[end] + "\n";
        if (kind == "accepted" || kind == "refused") {
            Example e{kind == "accepted", layout, body, "", "", ""};
            for (size_t j = end + 1; j < ls.size(); ++j) {
                if (trim(ls[j]).empty()) continue;
                if (ls[j].rfind("Effect: ", 0) == 0) {
                    e.effectLine = ls[j];
                    std::stringstream ef(ls[j].substr(8));
                    ef >> e.effectKind;
                    while (!e.effectKind.empty() &&
                           !std::isalnum(static_cast<unsigned char>(e.effectKind.back())))
                        e.effectKind.pop_back();
                    std::string rest = ls[j].substr(8 + e.effectKind.size());
                    size_t q = rest.find('"'), b = rest.find('`');
                    e.effectArg = q < b ? firstQuoted(rest) : firstBackticked(rest);
                }
                break;
            }
            out.push_back(std::move(e));
        }
        i = end;
    }
    return out;
}

}  // namespace doc
