/*
 * Creates the one shared map service on first use.
 */
#include "platform/native/YRMapService.h"

YRMapService* YRMapService::instance() {
    static YRMapService service;
    return &service;
}
