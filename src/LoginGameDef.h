#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/Value.h"
#include "src/common/MainGame.h"
#include "src/utils/PropertyTable.h"

// The login's shared vocabulary: enum tables, the message-box shortcut and global helpers.

namespace ServerListCode {
inline constexpr int Waiting = -1;
inline constexpr int Success = 0;
inline constexpr int NetworkError = 1;
inline constexpr int FormatError = 2;
}  // namespace ServerListCode

namespace ModeType {
inline constexpr int eGenderMale = 1;
inline constexpr int eGenderFemale = 2;
inline constexpr int ePlayerProfessionWarior = 1;
inline constexpr int ePlayerProfessionMagic = 2;
inline constexpr int ePlayerProfessionWarlock = 3;
inline constexpr int ePlayerNULL = 0;
inline constexpr int ePlayerWariorMale = 1;
inline constexpr int ePlayerWariorFemale = 2;
inline constexpr int ePlayerMagicMale = 3;
inline constexpr int ePlayerMagicFemale = 4;
inline constexpr int ePlayerWarlockMale = 5;
inline constexpr int ePlayerWarlockFemale = 6;
inline constexpr int eModelMale_0 = 1000;
inline constexpr int eModelMale_1 = 1006;
inline constexpr int eModelMale_2 = 1008;
inline constexpr int eModelMale_3 = 1010;
inline constexpr int eModelFemale_0 = 1001;
inline constexpr int eModelFemale_1 = 1007;
inline constexpr int eModelFemale_2 = 1009;
inline constexpr int eModelFemale_3 = 1011;
}  // namespace ModeType

enum class E_ShowOption { eRejectOther = 1, eMove2Left = 3, eMove2Right = 4, eMiddle = 5, eLeft = 6, eRight = 7 };
enum class E_ViewPos { eLeft = 1, eMiddle = 2, eRight = 3 };
enum class E_DirectionMode { Horizontal = 1, Vertical = 2 };
// common: a tip shown without a kind; emphasize: a tip set on a plate.
enum class E_TipsType { system = 1, gain = 2, other = 3, common = 4, emphasize = 5 };

namespace Setting_checkStatus {
inline constexpr int TRUE = 1;
inline constexpr int FALSE = 2;
}  // namespace Setting_checkStatus

namespace AF_Event_ID {
inline constexpr const char* HeroLevelChange = "levelUp";
inline constexpr const char* CreateRole = "createRole";
inline constexpr const char* Install = "installSucess";
inline constexpr const char* BindEmail = "bindEmail";
inline constexpr const char* SendEmail = "sendEmail";
inline constexpr const char* OpenWebPage = "openWebPage";
}  // namespace AF_Event_ID

namespace MapKind {
inline constexpr int city = 0, dangerousArea = 1, ativityArea = 2, instanceArea = 3, newVillage = 4;
}
namespace E_ProfessionType {
inline constexpr int eZhanShi = 1, eFaShi = 2, eDaoShi = 3, eCommon = 10;
}
namespace E_OffsetView {
inline constexpr int eWidth = 6, eHeight = 6;
}
namespace Vip_Level {
inline constexpr int NOTVIP = 0, VIP_TONG = 1, VIP_YING = 2, VIP_JIN = 3;
}

class MessageBox;  // the UI framework's message box

// Opens a new modal message box on the dialog layer with the text and the button set (ID_OK of
// E_MSG_BT_ID when none is given) and returns it; no text opens nothing. The UI framework
// registers how a box is made (setMessageBoxMaker); before that nothing opens (logged).
std::shared_ptr<MessageBox> showMsgBox(const std::optional<std::string>& text,
                                       std::optional<int> buttonSet = std::nullopt);
using MessageBoxMaker = std::function<std::shared_ptr<MessageBox>(const std::string& text,
                                                                  std::optional<int> buttonSet)>;
void setMessageBoxMaker(MessageBoxMaker maker);

// Sets the node's scale to the device UI scale; nothing for no node.
void G_setScale(const yr::Node::Ptr& node);

// Profession-and-gender id: (profession - 1) * 2 + gender for professions 1-3 and genders 1-2,
// ePlayerNULL for other pairs, nothing when either is missing.
std::optional<int> TransToProfessionAndGender(std::optional<int> profession, std::optional<int> gender);

// Sizes the container for the nodes and places them in a column (top down) or a row (left to
// right), `spacing` apart. Nothing for no container or no nodes.
yr::Node::Ptr G_layoutContainerNode(const yr::Node::Ptr& container, const std::vector<yr::Node::Ptr>& nodes,
                                    float spacing = 0, E_DirectionMode direction = E_DirectionMode::Vertical,
                                    std::optional<yr::Size> viewSize = std::nullopt,
                                    bool adjust = false);
// Scales a background so that it covers the visible screen (never shrinks it). A node without
// a size keeps scale 1 (logged).
void G_setBigScale(const yr::Node::Ptr& node);
std::optional<yr::Size> G_CCSizeMake(const std::optional<yr::Size>& size);
std::string G_getSexNameById(const yr::Value& id);
// Nothing when the text holds a blank or one of ~!@#$%^&*()_+,./;'\[]{}:|?><"
std::optional<std::string> G_specialWord(std::string_view text);

// A keyword row of the main game's data: when `keyWord` occurs in a text, each term of
// `keyTerm` ("a|b") that occurs is replaced by "**". Words and terms match literally.
struct KeywordRow {
    std::string keyWord;
    std::string keyTerm;
};
std::string G_keyWorldFilter(std::string_view text, const std::vector<KeywordRow>& rows);
// The same with the main game's keyword rows (none before the main game is loaded).
std::string G_keyWorldFilter(std::string_view text);

// Loading background by channel code 1 (a value that is no number counts as 0).
std::string getLoadingBgResFor(const yr::Value& qdCode1);
// The same for the build's channel code 1.
std::string getLoadingBgRes();
// Edition pictures by channel code (build data of each edition; empty in this build).
extern const std::map<int, std::string> EditionLoadingBg;

// The main game's hero (nothing before its world exists), and the hero properties maxHP/maxMP.
std::optional<MainGame::Hero> G_getHero();
yr::Value G_getMaxHp(const PropertyTable& props);
yr::Value G_getMaxMP(const PropertyTable& props);

// The debug print: every value's text and a blank, in one log entry; then each list is dumped.
void iprint(const yr::ValueList& values);
std::string iprintLine(const yr::ValueList& values);

// The writer of the offline test data works: the desktop platform ("win32") with test markers on.
bool G_testDataWriterOn();
// Writes one table of the offline test data (TestData::writeTable) into the developer copy under
// `folder`, only when `enabled`. False when nothing was written.
bool G_writeHeroData(const std::string& heroId, const std::map<std::string, yr::Value>& props,
                     const std::string& name, bool enabled, const std::string& folder);
