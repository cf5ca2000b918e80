#pragma once
// The fault matrix: every server fault the login meets, the devserver switches that produce it,
// the screen and text the player ends on, and how the player goes on from there. Run row by row
// by FaultMatrixTest.cpp against the real client; docs/faults.md renders it (its doc check
// holds the two together).
#include <ostream>
#include <string>
#include <vector>

namespace faults {

// How far the player walks, by touches, before the fault shows.
enum class Walk {
    Start,   // only starts the client
    Login,   // types an account and presses login
    Enter,   // and presses enter on the server entry screen
    Create,  // and presses create on the role creation screen
    Select,  // and presses enter on the role selection screen
    Play,    // creates a role and is in the game scene when the fault starts
};

// What the test does to the server once the player is in the game.
enum class InPlay {
    None,
    Restart,             // the server drops the game connection (and takes the reconnect)
    BackAfter5s,         // the server goes down and is back 5 s later
    NeverBack,           // the server goes down for good
    DropInWindow,        // back at once, but it drops the reconnect too
    LogoutReconnecting,  // the server goes down; the main game logs out during the window
};

// What the client is given before it starts.
enum class Setup {
    None,
    FiveRoles,    // the account already holds 5 roles in the role store
    Update,       // shipped packages on the client, a patch to 0.1.7.0 on the server
    BrokenPatch,  // as Update, but the patch file is damaged (its listed MD5 matches it)
    DiskFull,     // as Update, and the client's file writes fail past a small size
};

// How the player goes on.
enum class GoOn {
    TapBox0,    // the box's button with id 0
    TapBox1,    // the box's button with id 1
    TapBox2,    // the box's button with id 2
    TapEnter,   // enter on the server entry screen again
    TapLogin,   // login on the account screen again
    TapServer,  // a server of the full list
    TapCreate,  // create on the role creation screen again
    None,       // the next screen comes by itself
};

struct Row {
    const char* key;                    // test name, screenshot and thumbnail name
    const char* group;                  // doc section
    const char* fault;                  // what goes wrong, in words
    std::vector<std::string> switches;  // devserver switches; {body} is the row's body file
    const char* body;                   // bytes of {body}; "@servers" etc. are generated
    Setup setup;
    Walk walk;
    InPlay inPlay;
    const char* screen;  // the view (or the scene "GameScene") shown at the end
    const char* ends;    // "box", "tip", "view"
    // What the box or tip starts with: "w<id>" a login text, "g<id>" the main game's, else the
    // text itself; "empty" = a box with an empty text; "" = none.
    const char* text;
    const char* buttons;  // ids of the box's buttons, e.g. "0" or "1,2"; "" = no box
    GoOn goOn;
    // After going on: a shown node, "GameScene", "box" (the same box again), "tip:<text>" (a
    // tip on the same screen, which stays usable) or "exit" (the client asked to exit).
    const char* next;
    int httpTimeout = 0;            // the client's HTTP timeout in s; 0 = the build's
    const char* account = nullptr;  // typed on the account screen; null = the row's key
    const char* platform = "win32";
};

inline const char* walkWords(Walk w) {
    switch (w) {
        case Walk::Start:
            return "start";
        case Walk::Login:
            return "log in";
        case Walk::Enter:
            return "log in, enter";
        case Walk::Create:
            return "log in, enter, create";
        case Walk::Select:
            return "log in, enter, select";
        case Walk::Play:
            return "play";
    }
    return "";
}

inline const char* inPlayWords(InPlay p) {
    switch (p) {
        case InPlay::None:
            return "";
        case InPlay::Restart:
            return "the server drops the connection";
        case InPlay::BackAfter5s:
            return "the server goes down, back after 5 s";
        case InPlay::NeverBack:
            return "the server goes down for good";
        case InPlay::DropInWindow:
            return "the server drops the connection and the reconnect";
        case InPlay::LogoutReconnecting:
            return "the server goes down, the game logs out after 2 s";
    }
    return "";
}

inline const char* setupWords(Setup s) {
    switch (s) {
        case Setup::None:
            return "";
        case Setup::FiveRoles:
            return "5 roles stored";
        case Setup::Update:
            return "patch to 0.1.7.0";
        case Setup::BrokenPatch:
            return "damaged patch, its MD5 listed";
        case Setup::DiskFull:
            return "patch to 0.1.7.0, client writes fail past 900 bytes";
    }
    return "";
}

inline const char* goOnWords(GoOn g) {
    switch (g) {
        case GoOn::TapBox0:
            return "box button 0";
        case GoOn::TapBox1:
            return "box button 1";
        case GoOn::TapBox2:
            return "box button 2";
        case GoOn::TapEnter:
            return "enter again";
        case GoOn::TapLogin:
            return "login again";
        case GoOn::TapServer:
            return "a server of the list";
        case GoOn::TapCreate:
            return "create again";
        case GoOn::None:
            return "by itself";
    }
    return "";
}

inline const std::vector<Row>& matrix();

// Test names and failure lines show the row's key.
inline void PrintTo(const Row& r, std::ostream* os) {
    *os << r.key;
}

}  // namespace faults

#include "FaultMatrixRows.h"
