#include "src/common/BaseObj.h"

void BaseObj::updatePT(const PropertyTable& table) {
    if (!table_) table_ = std::make_shared<PropertyTable>();
    for (const auto& [k, v] : table) (*table_)[k] = v;
}

const yr::Value& BaseObj::getProperty(const yr::Value& name) const {
    static const yr::Value nil;
    if (!name.isString() || !table_) return nil;
    auto it = table_->find(name.asString());
    return it == table_->end() ? nil : it->second;
}

void BaseObj::setProperty(const yr::Value& name, const yr::Value& value) {
    if (!name.isString()) return;
    if (!table_) table_ = std::make_shared<PropertyTable>();
    if (value.isNil())
        table_->erase(name.asString());
    else
        (*table_)[name.asString()] = value;
}
