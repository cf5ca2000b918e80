/*
 * Gives scripts control of the UI manager's main view and of its stack of components. creatorOf
 * turns a script table into a creator, whose product is a ScriptComponent holding the script's
 * instance and a root node. On the way back instanceOf unwraps such a component, and entryOf finds
 * the wrapper for a table that a script hands in. Scripts thus deal in their own tables, while
 * UIManager works with MainComponent pointers.
 */
#include "src/common/ScriptMainView.h"

#include <memory>
#include <string>

#include "platform/engine/Log.h"
#include "src/common/ScriptObjects.h"
#include "src/ui/UIManager.h"

namespace ScriptMainView {
namespace {

using ScriptObjects::field;
using ScriptObjects::Method;
using ScriptObjects::none;
using yr::ScriptCall;
using yr::Value;
using yr::ValueList;

// The components that showGameRootNode shows, by their global names in the main game.
constexpr const char* kMainComponents[] = {"MainHeroHead", "MainAttackSkill", "MainJoyRocker"};

// One instance of a script component: the script's table and the node it is shown on.
class ScriptComponent : public UIManager::MainComponent {
  public:
    explicit ScriptComponent(Value instance) : instance_(std::move(instance)) {}
    // Asks the script at every call and stores nothing. A table without getType(), or one that
    // returns no value, has the empty type.
    std::string getType() const override {
        Value get = field(instance_, "getType");
        if (!get.isFunction()) return "";
        auto r = get.call({instance_});
        return r.empty() ? "" : r[0].toString();
    }
    yr::Node::Ptr getRootNode() const override { return root_; }
    const Value& instance() const { return instance_; }

  private:
    Value instance_;
    // Created with the component and not replaced, so getRootNode() gives the same node throughout
    // its life.
    yr::Node::Ptr root_ = yr::Node::create();
};

// A creator of a script component table: its create(...) gives the instance.
UIManager::ComponentCreator creatorOf(const Value& component) {
    // The component table is copied into the creator, because the call that supplied it may be
    // over when the creator runs.
    return
        [component](const std::vector<Value>& args) -> std::shared_ptr<UIManager::MainComponent> {
            Value create = field(component, "create");
            // Noticed only when the creator runs, not when creatorOf is called.
            if (!create.isFunction()) throw std::runtime_error("component without create()");
            // The arguments go in without the component in front, as in Comp.create(...); the
            // create() of registerUI, in contrast, is given its view table.
            auto r = create.call(args);
            // A create() that gives no table is no error, unlike a missing one: the result is
            // simply null.
            if (r.empty() || !r[0].isTable()) return nullptr;
            return std::make_shared<ScriptComponent>(r[0]);
        };
}

// A null pointer and a component that was not made from a script both give nil, since the cast
// yields null for either.
Value instanceOf(const std::shared_ptr<UIManager::MainComponent>& c) {
    auto* s = dynamic_cast<ScriptComponent*>(c.get());
    return s ? s->instance() : Value();
}

// The stack entry of a script's instance table (the same table, by identity).
std::shared_ptr<UIManager::MainComponent> entryOf(UIManager& ui, const Value& instance) {
    // Two tables with equal contents have different identities and do not match. The text is
    // worked out once, before the loop over the components.
    const std::string id = yr::ScriptHost::identityText(instance);
    for (const auto& c : ui.components())
        if (yr::ScriptHost::identityText(instanceOf(c)) == id) return c;
    return nullptr;
}

// A method without arguments or results.
Method<UIManager> action(const char* name, void (UIManager::*fn)()) {
    // The empty signature means that any argument is refused; the member pointer is copied into
    // the lambda.
    return {name, "", [fn](UIManager& ui, const ScriptCall&) {
                (ui.*fn)();
                return none();
            }};
}

}  // namespace

std::vector<ScriptObjects::Method<UIManager>> methods() {
    using M = Method<UIManager>;
    return {
        M{"showGameRootNode", "s?",
          [](UIManager& ui, const ScriptCall& c) {
              // Leaving out the name makes the call do nothing.
              if (!c[1].isString()) return none();
              std::vector<UIManager::ComponentCreator> components;
              for (const char* name : kMainComponents) {
                  // Looked up at each call, so the main game may define its components after the
                  // methods were installed.
                  Value comp = yr::ScriptHost::instance().getGlobal(name);
                  // A missing component is logged and left out, and the others are still shown in
                  // the order of kMainComponents.
                  if (comp.isTable())
                      components.push_back(creatorOf(comp));
                  else
                      yr::log(std::string("showGameRootNode: the main game has no component ") +
                              name);
              }
              ui.showGameRootNode(c[1].asString(), nullptr, components);
              return none();
          }},
        // The main view's components by type; nil before showGameRootNode.
        M{"getMainView", "",
          [](UIManager& ui, const ScriptCall&) {
              const auto* view = ui.getMainView();
              if (!view) return ValueList{Value()};
              Value::Table byType;
              // A component that does not come from a script gets nil under its type.
              for (const auto& [type, c] : view->byType) byType[type] = instanceOf(c);
              return ValueList{Value(std::move(byType))};
          }},
        M{"show", "t*",
          [](UIManager& ui, const ScriptCall& c) {
              // Skips the object table and the component. The required 't' means that both are
              // there, so begin() + 2 stays inside the list; show(Comp, 5) passes {5} to create().
              const auto& v = c.values();
              return ValueList{
                  instanceOf(ui.show(creatorOf(c[1]), std::vector<Value>(v.begin() + 2, v.end())))};
          }},
        M{"getUiCount", "",
          [](UIManager& ui, const ScriptCall&) { return ValueList{ui.getUiCount()}; }},
        M{"getUIByType", "s",
          [](UIManager& ui, const ScriptCall& c) {
              // An unknown type has no separate path: if the manager gives null, instanceOf turns
              // it into nil.
              return ValueList{instanceOf(ui.getUIByType(c[1].asString()))};
          }},
        M{"getTopUI", "",
          [](UIManager& ui, const ScriptCall&) { return ValueList{instanceOf(ui.getTopUI())}; }},
        M{"closeUI", "t?",
          [](UIManager& ui, const ScriptCall& c) {
              // A table that is not among the components gives null, which is passed on to closeUI
              // as it is.
              ui.closeUI(entryOf(ui, c[1]));
              return none();
          }},
        action("closeTopUI", &UIManager::closeTopUI),
        M{"closeUIByType", "s",
          [](UIManager& ui, const ScriptCall& c) {
              ui.closeUIByType(c[1].asString());
              return none();
          }},
        M{"reopenUI", "t",
          [](UIManager& ui, const ScriptCall& c) {
              // Here too a table without an entry is passed on as null.
              ui.reopenUI(entryOf(ui, c[1]));
              return none();
          }},
        action("reopen", &UIManager::reopen),
        action("closeAllUI", &UIManager::closeAllUI),
        M{"showWnd", "t",
          [](UIManager& ui, const ScriptCall& c) {
              // Unlike closeUI, a table without an entry stops here, because the root node has to
              // be read from the entry.
              if (auto e = entryOf(ui, c[1])) ui.showWnd(e->getRootNode());
              return none();
          }},
        M{"hideWnd", "t",
          [](UIManager& ui, const ScriptCall& c) {
              // Needs the same test as showWnd before the node can be read.
              if (auto e = entryOf(ui, c[1])) ui.hideWnd(e->getRootNode());
              return none();
          }},
    };
}

}  // namespace ScriptMainView
