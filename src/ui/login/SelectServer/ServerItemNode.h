#pragma once
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/native/YRLabel.h"
#include "src/object/server/ServerObject.h"
#include "src/ui/login/SelectServer/ServerItemType.h"

// How one kind of item is laid out (sizes are not scaled).
struct ServerItemStyle {
    yr::Size size;
    const char* fontSize;  // FSIZE name of the caption
    bool centred;          // caption centred, else 20 in from the left
    float stateScale;      // 0: the kind shows no state picture
};

// One entry item: a plain node of its kind's size with a caption (a server's name or a text)
// and, for servers, the picture of the server's state. A kind outside ServerItemType gets no
// node.
class ServerItemNode {
  public:
    using ServerPtr = std::shared_ptr<ServerObject>;
    ServerItemNode(int kind, bool withBackground);

    yr::Node::Ptr getRootNode() const { return rootNode; }
    void setServerInfo(const ServerPtr& server);
    // A server's name for the server kinds (nothing for the caption kinds or no server).
    void setName(const ServerPtr& server);
    // The caption of ServerArea and ServerRecommend (nothing for the server kinds).
    void setName(const std::string& caption);
    void setState(const ServerPtr& server);
    void setRoleCnt(int count);
    void update(const ServerPtr& server) { setServerInfo(server); }

    // The state picture for a state value (ServerMgr's reading of the state).
    static const char* statePicture(const yr::Value& state);

    int type;
    yr::Node::Ptr rootNode;
    yr::YRLabel::Ptr nameLabel;
    yr::YRLabel::Ptr stateLabel;
    yr::YRLabel::Ptr roleCntLabel;
    yr::Sprite::Ptr statePic;
    const ServerItemStyle* LabelConfig = nullptr;

  private:
    void showCaption(const std::string& text);
};
