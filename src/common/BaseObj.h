#pragma once
#include <memory>
#include <string>

#include "platform/engine/Value.h"
#include "src/utils/PropertyTable.h"

// Base of the data objects: a property table, an id and a reference id (nil until set).
// The table is shared, not copied: setPT takes the caller's table over. A subclass may make
// its table on first use instead (the LazyTable constructor and makeTable).
class BaseObj {
  public:
    BaseObj() : table_(std::make_shared<PropertyTable>()) {}
    virtual ~BaseObj() = default;

    // Nothing for no table.
    void setPT(std::shared_ptr<PropertyTable> table) {
        if (table) table_ = std::move(table);
    }
    // Writes every pair of `table` over the own table; other keys stay.
    void updatePT(const PropertyTable& table);
    const std::shared_ptr<PropertyTable>& getPT() const {
        if (!table_) table_ = makeTable();
        return table_;
    }

    const yr::Value& getId() const { return id_; }
    virtual void setId(const yr::Value& id) { id_ = id; }
    const yr::Value& getRefId() const { return refId_; }
    void setRefId(const yr::Value& refId) { refId_ = refId; }

    // A name that is not a text: nil / nothing stored. Storing nil removes the key.
    const yr::Value& getProperty(const yr::Value& name) const;
    void setProperty(const yr::Value& name, const yr::Value& value);

  protected:
    struct LazyTable {};
    explicit BaseObj(LazyTable) {}
    // The table of an object made with LazyTable, built on its first use.
    virtual std::shared_ptr<PropertyTable> makeTable() const {
        return std::make_shared<PropertyTable>();
    }
    bool hasTable() const { return table_ != nullptr; }

  private:
    mutable std::shared_ptr<PropertyTable> table_;
    yr::Value id_;
    yr::Value refId_;
};
