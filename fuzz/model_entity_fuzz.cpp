// Reads an entity record of any kind from bytes: the first byte is the kind
// byte, the rest the record. A record that reads is written again, read
// again and must then write the same bytes.
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t kind = data[0];
    try {
        TVyMemoryStream in(data + 1, int64_t(size - 1));
        std::unique_ptr<TVyEntity> e = ReadEntityRecord(kind, in);
        e->UpdateExtension();
        (void)e->IsValid();
        (void)e->Area();
        (void)e->Perimeter();
        double d = 0;
        int picked = 0;
        (void)e->PointCode({0, 0}, d, true, true, 1.0, picked);
        (void)e->AsString();
        TVyMemoryStream first;
        e->SaveToStream(first);
        first.SetPosition(0);
        std::unique_ptr<TVyEntity> again = ReadEntityRecord(kind, first);
        TVyMemoryStream second;
        again->SaveToStream(second);
        if (first.ToByteArray() != second.ToByteArray()) std::abort();
    } catch (const EVyError &) {}
    return 0;
}
