/*
 * Appends each piece of a stream to one public byte vector, in the order of the calls, which chain
 * because every method returns the builder. Ids, counts and lengths given by the caller are
 * written as they are and never checked against each other, so a test can state a wrong one on
 * purpose. Methods that write a record only up to its values leave the caller to append those
 * values next. A well-formed stream starts with Header and finishes with End.
 */
#pragma once
// Builds MS-NRBF streams byte by byte for tests: hostile input, and the layouts that other writers
// (the reference serializer among them) may choose and ours does not. Type names are those of
// engine/nrbf/Format.h.

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Format.h"

namespace nrbftest {

namespace fmt = engine::nrbf::format;

// The bytes are the only state, so a test may inspect or patch them between calls, and a copy of
// the builder is an independent prefix to continue from.
class StreamBuilder {
public:
    // ---- raw bytes
    StreamBuilder& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    StreamBuilder& I32(std::int32_t v) {
        // Low byte first: 0x01020304 becomes 04 03 02 01. The shift works on the unsigned value,
        // so -1 gives four FF bytes without relying on signed shifts.
        for (int s = 0; s < 32; s += 8)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
        return *this;
    }
    // Writes the bit pattern, so negative zero and NaN payloads reach the stream unchanged.
    StreamBuilder& F32(float v) { return I32(std::bit_cast<std::int32_t>(v)); }
    // A length-prefixed string (7-bit encoded length).
    StreamBuilder& Str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // Seven bits per byte, lowest group first, with the top bit set while more follow: a
        // length of 300 becomes AC 02. The test comes last so that an empty string still writes
        // its single zero byte.
        do {
            U8(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Kind(fmt::RecordKind k) { return U8(static_cast<std::uint8_t>(k)); }

    // ---- records
    StreamBuilder& Header(std::int32_t rootId = 1) {
        // After the root id come the header id -1 and the format version, major 1 and minor 0.
        return Kind(fmt::RecordKind::SerializedStreamHeader).I32(rootId).I32(-1).I32(1).I32(0);
    }
    StreamBuilder& End() { return Kind(fmt::RecordKind::MessageEnd); }
    StreamBuilder& Ref(std::int32_t id) { return Kind(fmt::RecordKind::MemberReference).I32(id); }
    StreamBuilder& Null() { return Kind(fmt::RecordKind::ObjectNull); }
    // The count is one byte here, so a run longer than 255 needs NullRun with its four-byte count.
    StreamBuilder& NullRun256(std::uint8_t n) { return Kind(fmt::RecordKind::ObjectNullMultiple256).U8(n); }
    StreamBuilder& NullRun(std::int32_t n) { return Kind(fmt::RecordKind::ObjectNullMultiple).I32(n); }
    StreamBuilder& BoxedInt(std::int32_t v) {
        // 8 is the format's primitive type code for Int32, here and in the records below.
        return Kind(fmt::RecordKind::MemberPrimitiveTyped).U8(8).I32(v);
    }
    StreamBuilder& String(std::int32_t id, std::string_view s) {
        return Kind(fmt::RecordKind::BinaryObjectString).I32(id).Str(s);
    }
    StreamBuilder& Library(std::int32_t id, std::string_view name) {
        return Kind(fmt::RecordKind::BinaryLibrary).I32(id).Str(name);
    }
    // Takes names and types from the earlier class record `metadataId`, so the values that follow
    // must match that record's members in number, order and type.
    StreamBuilder& ClassWithId(std::int32_t id, std::int32_t metadataId) {
        return Kind(fmt::RecordKind::ClassWithId).I32(id).I32(metadataId);
    }

    // A Dictionary<string, object> record up to its values: full metadata when `metadataId` is 0,
    // ClassWithId otherwise. Then Version, a reference to the comparer, HashSize and, when
    // `pairsId` is not 0, a reference to the KeyValuePair array.
    StreamBuilder& Dictionary(std::int32_t id, std::int32_t metadataId, std::int32_t comparerId,
                              std::int32_t hashSize, std::int32_t pairsId) {
        // The short form does not repeat the member list, so `pairsId` must be zero or nonzero
        // just as it was for the record being reused. Otherwise the values no longer fit the
        // layout.
        if (metadataId != 0) {
            ClassWithId(id, metadataId);
        } else {
            Kind(fmt::RecordKind::SystemClassWithMembersAndTypes).I32(id).Str(fmt::DictionaryTypeName());
            // Without pairs the fourth member is absent, not null, so the count, the name, the
            // type code and the type name all have to leave it out together.
            I32(pairsId ? 4 : 3).Str("Version").Str("Comparer").Str("HashSize");
            if (pairsId) Str("KeyValuePairs");
            // All the type codes come first as one block (0 primitive, 3 system class), then the
            // extra information in the same member order: a primitive code or a class name.
            U8(0).U8(3).U8(0);
            if (pairsId) U8(3);
            U8(8).Str(fmt::ComparerTypeName()).U8(8);
            if (pairsId) Str(fmt::PairArrayTypeName());
        }
        I32(1).Ref(comparerId).I32(hashSize);
        if (pairsId) Ref(pairsId);
        return *this;
    }
    StreamBuilder& Comparer(std::int32_t id) {
        // With zero members there are no type codes and no values, so the record is complete after
        // the count.
        return Kind(fmt::RecordKind::SystemClassWithMembersAndTypes)
            .I32(id)
            .Str(fmt::ComparerTypeName())
            .I32(0);
    }
    // A BinaryArray of KeyValuePairs up to its elements.
    StreamBuilder& PairArray(std::int32_t id, std::int32_t length) {
        // The 0 marks a single-dimensional array and the 1 is its rank. The length and then the
        // element type follow, here 3 with the class name. `length` elements, or null runs
        // covering them, must come next.
        return Kind(fmt::RecordKind::BinaryArray)
            .I32(id)
            .U8(0)
            .I32(1)
            .I32(length)
            .U8(3)
            .Str(fmt::PairTypeName());
    }
    // A KeyValuePair struct up to its key: full metadata when `metadataId` is 0.
    StreamBuilder& Pair(std::int32_t id, std::int32_t metadataId) {
        if (metadataId != 0) return ClassWithId(id, metadataId);
        // Codes 1 (string) and 2 (object) carry no extra information, so the key's record starts
        // right after them.
        return Kind(fmt::RecordKind::SystemClassWithMembersAndTypes)
            .I32(id)
            .Str(fmt::PairTypeName())
            .I32(2)
            .Str("key")
            .Str("value")
            .U8(1)
            .U8(2);
    }
    // A List<int> (full metadata when `metadataId` is 0) with its _items reference, _size, _version.
    StreamBuilder& IntList(std::int32_t id, std::int32_t metadataId, std::int32_t itemsId,
                           std::int32_t size) {
        if (metadataId != 0) {
            ClassWithId(id, metadataId);
        } else {
            Kind(fmt::RecordKind::SystemClassWithMembersAndTypes).I32(id).Str(fmt::IntListTypeName());
            // Code 7 is a primitive array and needs its element type as extra information. That is
            // why three 8s follow: one for the array's elements and two for the int members.
            I32(3).Str("_items").Str("_size").Str("_version").U8(7).U8(0).U8(0).U8(8).U8(8).U8(8);
        }
        // `size` also serves as _version. It is independent of the length of the array that
        // `itemsId` refers to.
        return Ref(itemsId).I32(size).I32(size);
    }
    StreamBuilder& StringList(std::int32_t id, std::int32_t itemsId, std::int32_t size) {
        Kind(fmt::RecordKind::SystemClassWithMembersAndTypes).I32(id).Str(fmt::StringListTypeName());
        // Code 6, a string array, has no extra information, so only the two int members add an 8.
        I32(3).Str("_items").Str("_size").Str("_version").U8(6).U8(0).U8(0).U8(8).U8(8);
        return Ref(itemsId).I32(size).I32(size);
    }
    StreamBuilder& IntArray(std::int32_t id, const std::vector<std::int32_t>& values) {
        Kind(fmt::RecordKind::ArraySinglePrimitive)
            .I32(id)
            .I32(static_cast<std::int32_t>(values.size()))
            .U8(8);
        // Primitive elements are bare values without a record kind in front of each.
        for (std::int32_t v : values) I32(v);
        return *this;
    }
    // Writes only the announced length; the elements follow as separate String, Ref or null
    // records.
    StreamBuilder& StringArray(std::int32_t id, std::int32_t length) {
        return Kind(fmt::RecordKind::ArraySingleString).I32(id).I32(length);
    }

    // Game records (ClassWithMembersAndTypes under library `library`) with their values.
    StreamBuilder& CapacityRecord(std::int32_t id, std::int32_t library, std::int32_t a, std::int32_t b,
                                  std::int32_t c) {
        Kind(fmt::RecordKind::ClassWithMembersAndTypes).I32(id).Str("CapacityUpgradeManager+SaveData").I32(3);
        Str("currentLevel")
            .Str("unlockedCarts")
            .Str("currentCartHayCount")
            .U8(0)
            .U8(0)
            .U8(0)
            .U8(8)
            .U8(8)
            .U8(8);
        // In this record kind the library id stands between the type information and the values.
        // It should be the id given to Library.
        return I32(library).I32(a).I32(b).I32(c);
    }
    StreamBuilder& Vector3Record(std::int32_t id, std::int32_t library, float x, float y, float z) {
        Kind(fmt::RecordKind::ClassWithMembersAndTypes)
            .I32(id)
            .Str("Corvel.Utilities.SerializableVector3")
            .I32(3);
        // 11 is the primitive type code for Single.
        Str("x").Str("y").Str("z").U8(0).U8(0).U8(0).U8(11).U8(11).U8(11);
        return I32(library).F32(x).F32(y).F32(z);
    }
    // A MovementSaveData record up to its two member values.
    StreamBuilder& MovementRecord(std::int32_t id, std::int32_t library) {
        Kind(fmt::RecordKind::ClassWithMembersAndTypes).I32(id).Str("PlayerMovement+MovementSaveData").I32(2);
        // Code 4 is a class from a library, and its extra information is a type name plus a
        // library id, given once per member. The last id written belongs to the record itself.
        Str("position").Str("rotation").U8(4).U8(4);
        Str("Corvel.Utilities.SerializableVector3")
            .I32(library)
            .Str("Corvel.Utilities.SerializableVector3")
            .I32(library);
        return I32(library);
    }

    std::vector<std::uint8_t> bytes;
};

}  // namespace nrbftest
