/*
 * Keeps a table of entity constructor functions indexed by kind. RegisterBasicEntityClasses fills
 * it the first time a kind is looked up. RegisterEntityClass writes one slot, and TVyEntityClassOf
 * clears the top bit of a kind byte and reads its slot. CreateEntityOfKind and ReadEntityRecord
 * build entities from a kind byte.
 */
#include "framework/model/entities/VyEntityRegistry.h"

#include "framework/model/entities/VyEntity.h"
#include "framework/model/core/VyErrors.h"

#include <array>
#include <string>

void RegisterBasicEntityClasses();  // VyBasicEntityClasses.cpp

namespace {
std::array<TVyEntityClass, EntityIDCount> &Table()
{
    // Function-local static, so the table exists before any registration call whatever the static
    // initialisation order. Value-initialised, so unregistered slots stay nullptr.
    static std::array<TVyEntityClass, EntityIDCount> table{};
    return table;
}

void EnsureFilled()
{
    // The lambda runs once, on the first lookup. Later calls only see the finished flag.
    static const bool filled = [] {
        RegisterBasicEntityClasses();
        return true;
    }();
    (void)filled;
}
}  // namespace

void RegisterEntityClass(TVyEntityID kind, TVyEntityClass cls)
{
    // Kinds outside the table are ignored without error.
    if (unsigned(kind) < unsigned(EntityIDCount)) Table()[kind] = cls;
}

TVyEntityClass TVyEntityClassOf(uint8_t kind)
{
    EnsureFilled();
    // The top bit never selects a class; for example 0x85 and 0x05 both read slot 5.
    const unsigned masked = kind & 0x7Fu;
    if (masked >= unsigned(EntityIDCount)) return nullptr;
    return Table()[masked];
}

std::unique_ptr<TVyEntity> CreateEntityOfKind(uint8_t kind, int nPoints, bool canGrow)
{
    const TVyEntityClass cls = TVyEntityClassOf(kind);
    if (!cls) {
        std::string msg = SUnknownEntityKind;
        // The message shows the byte as given, top bit included, not the masked kind.
        msg.replace(msg.find("%d"), 2, std::to_string(int(kind)));
        throw EVyError(msg);
    }
    return cls(nPoints, canGrow);
}

std::unique_ptr<TVyEntity> ReadEntityRecord(uint8_t kind, TVyStream &stream)
{
    // Created with 2 points and growth allowed; LoadFromStream then replaces the fields with the
    // record's contents.
    std::unique_ptr<TVyEntity> e = CreateEntityOfKind(kind, 2, true);
    e->LoadFromStream(stream);
    return e;
}
