/*
 * Implements the login's shared helpers: message boxes, node layout and scaling, text checks,
 * choice of the loading picture and debug output. Most are independent functions that keep nothing
 * between calls. The exception is the message box maker, which the UI side must register before
 * showMsgBox can open anything. Thin overloads fetch their input from the game or the build
 * configuration and pass it to a variant that takes it as a parameter, so the logic can run
 * without those sources.
 */
#include "src/LoginGameDef.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRGameConfig.h"
#include "src/test/TestData.h"
#include "src/utils/PropertyDictionary.h"
#include "src/utils/helper.h"
#include "src/utils/stringUtils.h"

// A const at namespace scope is local to its source by default; the extern declaration in the
// header is what lets others link to this map.
const std::map<int, std::string> EditionLoadingBg = {};

namespace {
MessageBoxMaker& messageBoxMaker() {
    static MessageBoxMaker maker;
    return maker;
}
}  // namespace

void setMessageBoxMaker(MessageBoxMaker maker) { messageBoxMaker() = std::move(maker); }

// Missing text ends the call before the maker is looked at, so nothing is logged for it. Empty
// text is still text and opens a box. A missing button set is passed on as missing; choosing the
// default is left to the maker.
std::shared_ptr<MessageBox> showMsgBox(const std::optional<std::string>& text, std::optional<int> buttonSet) {
    if (!text) return nullptr;
    if (!messageBoxMaker()) {
        yr::log("showMsgBox: no message box yet: " + *text);
        return nullptr;
    }
    return messageBoxMaker()(*text, buttonSet);
}

void G_setScale(const yr::Node::Ptr& node) {
    if (node) node->setScale(yr::VisibleRect::YRGetScale());
}

// Numbers the pairs 1 to 6: profession 2 with gender 2 gives (2 - 1) * 2 + 2 = 4,
// ePlayerMagicFemale.
std::optional<int> TransToProfessionAndGender(std::optional<int> profession, std::optional<int> gender) {
    if (!profession || !gender) return std::nullopt;
    if (*profession >= 1 && *profession <= 3 && (*gender == 1 || *gender == 2))
        return (*profession - 1) * 2 + *gender;
    return ModeType::ePlayerNULL;
}

namespace {

// Position that puts a node's box with its lower left corner at `corner`.
yr::Vec2 placeBox(const yr::Node& n, yr::Vec2 corner) {
    yr::Rect box = n.getBoundingBox();
    // The distance from the box's corner to the node's position depends on anchor and scale, so it
    // is measured instead of computed. A 40 x 20 box centred on position (0, 0) has its origin at
    // (-20, -10); to bring its corner to (100, 50) the node goes to (120, 60).
    yr::Vec2 anchorOffset = n.getPosition() - box.origin;
    return corner + anchorOffset;
}

}  // namespace

yr::Node::Ptr G_layoutContainerNode(const yr::Node::Ptr& container, const std::vector<yr::Node::Ptr>& nodes,
                                    float spacing, E_DirectionMode direction,
                                    std::optional<yr::Size> viewSize, bool adjust) {
    if (!container || nodes.empty() || !nodes.front()) return nullptr;
    const bool column = direction != E_DirectionMode::Horizontal;
    // Across the layout direction the container takes the view's extent, or the first node's
    // unscaled content size when there is no view. The extent along the direction is replaced by
    // the sum below.
    yr::Size size = viewSize ? *viewSize : nodes.front()->getContentSize();
    float sum = 0;
    for (const auto& n : nodes)
        if (n) sum += column ? n->getBoundingBox().size.height : n->getBoundingBox().size.width;
    sum += (static_cast<float>(nodes.size()) - 1) * spacing;
    // With adjust the container is never shorter than the view; the spare room ends up below a
    // column or to the right of a row.
    if (viewSize && adjust) sum = std::max(sum, column ? viewSize->height : viewSize->width);
    (column ? size.height : size.width) = sum;
    container->setContentSize(size);

    // Y grows upwards, so a column starts at the top and counts down. Heights 30 and 50 with
    // spacing 10 give a container of 90: the first box has its lower edge at 60, the second its
    // top at 50 and its lower edge at 0.
    float cursor = column ? size.height : 0;  // top edge (column) or left edge (row) of the next box
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto& n = nodes[i];
        if (!n) continue;
        container->addChild(n);
        yr::Size box = n->getBoundingBox().size;
        if (i > 0) cursor += column ? -spacing : spacing;
        if (column) {
            n->setPosition(placeBox(*n, {size.width / 2 - box.width / 2, cursor - box.height}));
            cursor -= box.height;
        } else {
            n->setPosition(placeBox(*n, {cursor, size.height / 2 - box.height / 2}));
            cursor += box.width;
        }
    }
    return container;
}

void G_setBigScale(const yr::Node::Ptr& node) {
    if (!node) return;
    yr::Size screen = yr::Director::getInstance().getVisibleSize();
    yr::Size own = node->getContentSize();
    if (own.width <= 0 || own.height <= 0) {
        yr::log("G_setBigScale: node has no size, scale stays 1");
        node->setScale(1);
        return;
    }
    // Taking the larger ratio covers both directions: a 640 x 480 node on a 1280 x 720 screen
    // needs 2 for the width and 1.5 for the height, and gets 2. The smaller one would leave a gap
    // at the sides.
    float h = screen.height > own.height ? screen.height / own.height : 1;
    float w = screen.width > own.width ? screen.width / own.width : 1;
    node->setScale(h > w ? h : w);
}

std::optional<yr::Size> G_CCSizeMake(const std::optional<yr::Size>& size) {
    if (!size) {
        yr::log("Error: G_CCSizeMake size is nil");
        return std::nullopt;
    }
    return yr::Size(size->width, size->height);
}

std::string G_getSexNameById(const yr::Value& id) {
    if (id.isNumber() && id.asReal() == 1) return "男";
    if (id.isNumber() && id.asReal() == 2) return "女";
    return "";
}

std::optional<std::string> G_specialWord(std::string_view text) {
    static constexpr std::string_view special = " ~!@#$%^&*()_+,./;'\\[]{}:|?><\"";
    // The search goes byte by byte. All the listed characters are ASCII, so the bytes of a
    // multi-byte UTF-8 character cannot match one.
    if (text.find_first_of(special) != std::string_view::npos) return std::nullopt;
    return std::string(text);
}

std::string G_keyWorldFilter(std::string_view text, const std::vector<KeywordRow>& rows) {
    std::string out(text);
    for (const auto& row : rows) {
        // Rows work on the text as earlier rows left it, so a word already starred out no longer
        // triggers its own row. The test is made once per row: with word "foo" and terms
        // "foo|bar", "foobar" becomes "****", although "foo" is gone when "bar" is searched.
        if (row.keyWord.empty() || out.find(row.keyWord) == std::string::npos) continue;
        for (const auto& term : stringUtils::split(row.keyTerm, "|")) {
            // The search resumes behind the two stars just written, so a term such as "*" is not
            // found again in its own replacement.
            for (size_t at = out.find(term); at != std::string::npos; at = out.find(term, at + 2))
                out.replace(at, term.size(), "**");
        }
    }
    return out;
}

std::string G_keyWorldFilter(std::string_view text) {
    std::vector<KeywordRow> rows;
    for (auto& [word, terms] : MainGame::getKeywordRows()) rows.push_back({word, terms});
    return G_keyWorldFilter(text, rows);
}

std::optional<MainGame::Hero> G_getHero() { return MainGame::getHero(); }
yr::Value G_getMaxHp(const PropertyTable& props) { return PropertyDictionary::get_maxHP(props); }
yr::Value G_getMaxMP(const PropertyTable& props) { return PropertyDictionary::get_maxMP(props); }

std::string getLoadingBgRes() { return getLoadingBgResFor(YRGameConfig::getInstance()->getQDCode1Text()); }

std::string getLoadingBgResFor(const yr::Value& qdCode1) {
    int64_t code = 0;
    if (qdCode1.isNumber()) {
        code = qdCode1.asInt();
    } else if (qdCode1.isString()) {
        const std::string& s = qdCode1.asString();
        char* end = nullptr;
        long long v = std::strtoll(s.c_str(), &end, 10);
        // The number counts only if it takes up the text to its end: "4001" selects the picture
        // below, while "4001x" leaves the code at 0 and gets the default one.
        if (!s.empty() && end && *end == '\0') code = v;
    }
    switch (code) {
        case 4001: case 40001: case 40002: case 40003: case 40004:
            return "loginUi/login/loading_zuvoru.png";
        default: break;
    }
    auto it = EditionLoadingBg.find(static_cast<int>(code));
    if (it != EditionLoadingBg.end()) return it->second;
    return "loginUi/login/loading.jpg";
}

std::string iprintLine(const yr::ValueList& values) {
    std::string line;
    for (const auto& v : values) {
        const bool table = v.isList() || v.isTable();
        // Lists and functions appear as a bare word, which keeps the entry on one line; iprint
        // dumps the contents of lists afterwards.
        line += (table ? std::string("table") : v.isFunction() ? std::string("function") : v.toString()) + " ";
    }
    return line;
}

void iprint(const yr::ValueList& values) {
    yr::log(iprintLine(values));
    for (const auto& v : values)
        if (v.isList() || v.isTable()) print_r(v);
}

bool G_testDataWriterOn() {
    const auto* config = YRGameConfig::getInstance();
    return config->getPlatform() == "win32" && config->getTestMarkersEnabled();
}

bool G_writeHeroData(const std::string& heroId, const std::map<std::string, yr::Value>& props,
                     const std::string& name, bool enabled, const std::string& folder) {
    if (!enabled) return false;
    PropertyTable table(props.begin(), props.end());
    return TestData::writeTable(folder, heroId, table, name);
}
