#include <cstdio>

#include "platform/engine/Log.h"

int main() {
    yr::log("login-client: start scene");
    return 0;
}
