/*
 * Builds one entry item in two stages: the constructor picks the style row for the kind and
 * creates the sized node, and the setters then fill that node. Caption and count labels are
 * created on first use and reused, while the state picture is replaced each time. setServerInfo
 * passes one server to the name and the state setter. Each setter tests rootNode first, so an item
 * built with an unknown kind ignores its calls.
 */
#include "src/ui/login/SelectServer/ServerItemNode.h"

#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/object/manager/ServerMgr.h"
#include "src/ui/UIFactory.h"

using yr::VisibleRect;

namespace {

// By kind, from ServerItemType::ServerList (1).
const ServerItemStyle kStyles[] = {
    {{280, 68}, "Size5", false, 1.0f},
    {{206, 68}, "Size5", true, 0.0f},
    {{206, 68}, "Size3", false, 0.8f},
    {{206, 68}, "Size5", true, 0.0f},
};

// The two setName overloads test this in opposite ways, so calling the one that does not fit the
// kind changes nothing.
bool isCaptionKind(int kind) {
    return kind == ServerItemType::ServerArea || kind == ServerItemType::ServerRecommend;
}

}  // namespace

ServerItemNode::ServerItemNode(int kind, bool withBackground) : type(kind) {
    // An unknown kind leaves both rootNode and LabelConfig null. The setters' rootNode test
    // therefore also guards their reads of LabelConfig.
    if (kind < ServerItemType::ServerList || kind > ServerItemType::ServerRecommend) return;
    // Kinds start at 1 and the table at 0: ServerRecent (3) reads kStyles[2], 206 by 68 with a
    // state scale of 0.8.
    LabelConfig = &kStyles[kind - 1];
    rootNode = yr::Node::create();
    rootNode->setContentSize(LabelConfig->size);
    if (withBackground) {
        if (auto bg = createScale9SpriteWithFrameNameAndSize(
                RES(yr::Value("ui_serverlist_btn_select.png")), LabelConfig->size)) {
            rootNode->addChild(bg, -1);
            VisibleRect::relativePosition(bg.get(), rootNode.get(), yr::LAYOUT_CENTER);
        }
    }
}

// Needs rootNode and LabelConfig, which both callers ensure by testing rootNode.
void ServerItemNode::showCaption(const std::string& text) {
    if (!nameLabel) {
        nameLabel = createLabelWithStringFontSizeColorAndDimension(
            text, "Arial", float(FSIZE(LabelConfig->fontSize)), FCOLOR("ColorWhite1"));
        nameLabel->setName("itemName");
        rootNode->addChild(nameLabel);
    } else {
        nameLabel->setString(text);
    }
    // Done after every text change, not just on creation, because the place depends on the label's
    // width.
    if (LabelConfig->centred)
        VisibleRect::relativePosition(nameLabel.get(), rootNode.get(), yr::LAYOUT_CENTER);
    else
        VisibleRect::relativePosition(nameLabel.get(), rootNode.get(),
                                      yr::LAYOUT_LEFT_INSIDE | yr::LAYOUT_CENTER_Y, {20, 0});
}

void ServerItemNode::setServerInfo(const ServerPtr& server) {
    setName(server);
    setState(server);
}

void ServerItemNode::setName(const ServerPtr& server) {
    if (!rootNode || !server || isCaptionKind(type)) return;
    yr::Value name = server->getServerName();
    // A nil name gives an empty caption, so the name of an earlier server does not stay on the
    // item.
    showCaption(name.isNil() ? std::string() : name.toString());
}

void ServerItemNode::setName(const std::string& caption) {
    if (!rootNode || !isCaptionKind(type)) return;
    showCaption(caption);
}

const char* ServerItemNode::statePicture(const yr::Value& state) {
    switch (ServerMgr::stateKind(state)) {
        case ServerMgr::StateKind::Maintenance:
            return "ui_font_weihu.png";
        case ServerMgr::StateKind::Good:
            return "ui_font_lianghao.png";
        case ServerMgr::StateKind::Busy:
            break;
    }
    // Busy shares this return with any value the switch does not list, so the result is never
    // null.
    return "ui_font_huobao.png";
}

void ServerItemNode::setState(const ServerPtr& server) {
    // Comparing a float with 0 is exact here, because the table holds a literal 0.0f for the
    // caption kinds.
    if (!rootNode || !server || LabelConfig->stateScale == 0) return;
    // The old picture goes first. If the new one cannot be created, statePic is null and the item
    // shows no state.
    if (statePic) rootNode->removeChild(statePic.get(), true);
    statePic = createSpriteWithFrameName(RES(yr::Value(statePicture(server->getServerState()))));
    if (!statePic) return;
    statePic->setName("serverState");
    statePic->setScale(LabelConfig->stateScale);
    rootNode->addChild(statePic);
    VisibleRect::relativePosition(statePic.get(), rootNode.get(),
                                  yr::LAYOUT_RIGHT_INSIDE | yr::LAYOUT_CENTER_Y, {-5, 0});
}

void ServerItemNode::setRoleCnt(int count) {
    if (!rootNode || type != ServerItemType::ServerRecent) return;
    if (!roleCntLabel) {
        roleCntLabel = createLabelWithStringFontSizeColorAndDimension(
            std::to_string(count), "Arial", float(FSIZE(LabelConfig->fontSize)),
            FCOLOR("ColorWhite1"));
        rootNode->addChild(roleCntLabel);
    } else {
        roleCntLabel->setString(std::to_string(count));
    }
    // The count stands to the right of the state picture, so setState has to run before this for
    // the label to be placed.
    if (statePic)
        VisibleRect::relativePosition(roleCntLabel.get(), statePic.get(),
                                      yr::LAYOUT_RIGHT_OUTSIDE | yr::LAYOUT_CENTER_Y);
}
