/*
 * Builds the UI manager's script methods for registering views and opening dialogs. A registered
 * view table is wrapped in a ScriptView, whose hooks call back into the script. The dialogs'
 * callbacks likewise capture script functions as Values and call them when the UI manager reports
 * something.
 */
#include "src/common/ScriptDialogs.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "src/common/ScriptObjects.h"
#include "src/ui/UIManager.h"

namespace ScriptDialogs {
namespace {

using ScriptObjects::field;
using ScriptObjects::Method;
using ScriptObjects::none;
using yr::ScriptCall;
using yr::Value;
using yr::ValueList;

// A view of the main game: its script instance hears onEnter(arg) and onExit().
class ScriptView : public LoginBaseUI {
  public:
    explicit ScriptView(Value instance) : instance_(std::move(instance)) {}
    // The field is looked up at each question, so a script can add or replace the handler after
    // the view was made.
    bool hasOnEnter() const override { return field(instance_, "onEnter").isFunction(); }
    // The instance goes first, as self would in a ':' call. There is no test for a function here,
    // so hasOnEnter() has to be asked beforehand.
    void onEnter(const Value& arg) override { field(instance_, "onEnter").call({instance_, arg}); }
    bool hasOnExit() const override { return field(instance_, "onExit").isFunction(); }
    void onExit() override { field(instance_, "onExit").call({instance_}); }

  private:
    Value instance_;
};

float real(const Value& v, double fallback = 0) {
    return static_cast<float>(v.asReal(fallback));
}

// Anything that is not a number, nil included, gives nullopt, so a 0 from the script still counts
// as given.
std::optional<long long> optionalInt(const Value& v) {
    return v.isNumber() ? std::optional<long long>(v.asInt()) : std::nullopt;
}

}  // namespace

std::vector<ScriptObjects::Method<UIManager>> methods() {
    using M = Method<UIManager>;
    return {
        M{"registerUI", "st",
          [](UIManager& ui, const ScriptCall& c) {
              // Copied into the factory below, which may run long after this call and its
              // arguments are gone.
              Value view = c[2];
              ui.registerUI(c[1].asString(), [view]() -> LoginBaseUI::Ptr {
                  Value create = field(view, "create");
                  // Without a create() function the registered table itself is the instance, so
                  // every view the factory makes shares that one table.
                  Value instance = view;
                  if (create.isFunction()) {
                      auto made = create.call({view});
                      // A create() that returns nothing yields nil here and fails the table test
                      // that follows.
                      instance = made.empty() ? Value() : made.front();
                  }
                  if (!instance.isTable())
                      throw std::runtime_error("registerUI: create() gave no view table");
                  return std::make_shared<ScriptView>(instance);
              });
              return none();
          }},
        M{"showUI", "sa?",
          [](UIManager& ui, const ScriptCall& c) {
              // The show option is fixed to eRejectOther; scripts can only choose the name and the
              // argument, which is nil when left out.
              ui.showUI(c[1].asString(), Value(int(E_ShowOption::eRejectOther)), c[2]);
              return none();
          }},
        M{"hideUI", "s",
          [](UIManager& ui, const ScriptCall& c) {
              ui.hideUI(c[1].asString());
              return none();
          }},
        M{"showEditBox", "afa?s?n?n?",
          [](UIManager& ui, const ScriptCall& c) {
              // The 'f' in the signature has ensured a function, so the callback can call it
              // without a test.
              Value notify = c[2];
              ui.showEditBox(
                  c[1],
                  [notify](const Value& arg, int kind, std::optional<long long> num,
                           const std::string& title) {
                      // An absent number is passed as nil to hold its place, so the title is
                      // always the fourth argument.
                      notify.call({arg, kind, num ? Value(*num) : Value(), title});
                  },
                  c[3],
                  c[4].isString() ? std::optional<std::string>(c[4].asString()) : std::nullopt,
                  optionalInt(c[5]), optionalInt(c[6]));
              return none();
          }},
        M{"showPopupMenu", "tt",
          [](UIManager& ui, const ScriptCall& c) {
              std::vector<PopupMenuItem> items;
              for (const Value& v : c[2].asList()) {
                  Value callback = field(v, "callback");
                  // The text is read from the key "lable", so item tables must use exactly that
                  // spelling.
                  items.push_back({field(v, "lable").toString(),
                                   static_cast<int>(field(v, "id").asInt()),
                                   [callback](const Value& arg) {
                                       // An item without a callback can still be listed; choosing
                                       // it then calls nothing.
                                       if (callback.isFunction()) callback.call({arg});
                                   },
                                   field(v, "arg"), field(v, "disable").truthy()});
              }
              // A width or height missing from the first table becomes 0.
              ui.showPopupMenu({real(field(c[1], "width")), real(field(c[1], "height"))}, items);
              return none();
          }},
        M{"showPromptBox", "sab?",
          [](UIManager& ui, const ScriptCall& c) {
              // The script learns only whether a box came back, as true or false, and does not get
              // the box itself.
              return ValueList{ui.showPromptBox(c[1].asString(), c[2], c[3].asBool(false)) !=
                               nullptr};
          }},
    };
}

}  // namespace ScriptDialogs
