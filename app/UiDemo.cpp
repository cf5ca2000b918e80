#include "app/UiDemo.h"

#include <filesystem>
#include <memory>

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Scene.h"
#include "src/LoginGameDef.h"
#include "src/config/ConfigMgr.h"
#include "src/gameevent/EventSystem.h"
#include "src/ui/LoginBaseUI.h"
#include "src/ui/MessageBox.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

namespace app {

void runUiDemo(const std::string& artDir) {
    std::error_code ec;
    if (std::filesystem::is_directory(artDir, ec))
        yr::FileUtils::getInstance().addSearchPath(artDir);
    GlobalEventSystem = std::make_unique<EventSystem>();
    GlobalConfigMgr = std::make_unique<ConfigMgr>();
    UIManager* ui = UIManager::New();
    auto scene = yr::Scene::create();
    for (const auto& root : {ui->getGameRootNode(), ui->getUIRootNode(), ui->getDialogRootNode()})
        scene->addChild(root);
    yr::Director::getInstance().runWithScene(scene);

    ui->showLoadingSence(600);
    auto box =
        showMsgBox(std::string("服务器连接失败，请检查网络后重试。"), E_MSG_BT_ID::ID_CANCELAndOK);
    if (box) {
        box->setFormTitle(createLabelWithStringFontSizeColorAndDimension(
                              "提示", "Arial", float(FSIZE("Size4")), FCOLOR("ColorYellow2")),
                          TitleAlign::Center);
    }
    ui->showLoadingHUD(600);
    ui->showSystemTips(std::string("账号或密码错误"), std::nullopt, std::nullopt, 600.0f);
    ui->showSystemTips(std::vector<TipWord>{{"角色名已存在，", "ff0048"}, {"请重新输入", "8bdb3c"}},
                       std::nullopt, std::nullopt, 600.0f);
    ui->showSystemTips(std::string("无法连接服务器"), std::nullopt, std::nullopt, 600.0f);
}

}  // namespace app
