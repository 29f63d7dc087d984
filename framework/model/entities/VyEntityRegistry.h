#pragma once
// The entity class registry: the kind byte in front of every stored entity
// record names the class that reads the record.

#include "framework/model/core/VyTypes.h"

#include <cstdint>
#include <memory>

class TVyEntity;
class TVyStream;

// The "class" of a kind: its virtual constructor Create(NPoints, CanGrow).
using TVyEntityClass = std::unique_ptr<TVyEntity> (*)(int nPoints, bool canGrow);

// Name of the clipboard format of copied entities (kind byte + record).
inline constexpr const char *ClipboardFormatName = "CF_VYGIS";

// Message of a kind byte that names no entity class ("%d" is the byte).
inline constexpr const char *SUnknownEntityKind = "Unknown entity kind %d";

// Enters the class of one kind (the kinds of later modules join here).
void RegisterEntityClass(TVyEntityID kind, TVyEntityClass cls);

// The class registered for kind & 0x7F (the top bit never changes the
// class); none for a masked kind of 29 or more or a kind not registered.
TVyEntityClass TVyEntityClassOf(uint8_t kind);

// A new entity of a stored kind: EVyError "Unknown entity kind %d" when the
// kind has no class.
std::unique_ptr<TVyEntity> CreateEntityOfKind(uint8_t kind, int nPoints = 2, bool canGrow = true);

// Creates an entity of the kind and reads the record that follows the kind
// byte from the stream (the kind byte itself was read by the caller).
std::unique_ptr<TVyEntity> ReadEntityRecord(uint8_t kind, TVyStream &stream);
