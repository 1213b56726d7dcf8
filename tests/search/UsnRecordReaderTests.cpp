/*
 * Feeds UsnRecordReader byte images built by UsnBytes and checks what it yields: first the
 * header's next-start value, then each record's fields and UTF-8 name until Next returns false.
 * Well-formed input is read whole. Each malformed record or shortened size must end the walk right
 * after the one good record in front of it.
 */
#include <doctest/doctest.h>

#include <vector>

#include "UsnBytes.h"
#include "UsnRecordReader.h"

namespace {

// Collects what one complete walk produced, so cases compare whole results instead of stepping the
// reader by hand.
struct Walked
{
    uint64_t nextStart = 0;
    std::vector<uint64_t> references;
    std::vector<std::string> names;
};

// Reads the header value before the first Next call, then drains the reader, converting each name
// as its record is returned.
Walked Walk(const BYTE* bytes, size_t size)
{
    Walked walked;
    UsnRecordReader reader(bytes, size);
    walked.nextStart = reader.NextStart();
    UsnRecordView record;
    while (reader.Next(&record)) {
        walked.references.push_back(record.fileReference);
        walked.names.push_back(UsnNameToUtf8(record));
    }
    return walked;
}

Walked Walk(UsnBytes& bytes)
{
    return Walk(bytes.Data(), bytes.Size());
}

}  // namespace

TEST_CASE("UsnRecordReader reads well-formed records")
{
    UsnBytes bytes(0x1234);
    // The second reason has its high bit set, checking that the 32-bit field comes back unchanged.
    bytes.Record(0x10, 0x5, L"a.txt", 0x100, 77).Record(0x11, 0x10, L"\u6587\u6863", 0x80000200, 88);

    UsnRecordReader reader(bytes.Data(), bytes.Size());
    CHECK(reader.HasHeader());
    CHECK(reader.NextStart() == 0x1234);
    UsnRecordView record;
    REQUIRE(reader.Next(&record));
    CHECK(record.fileReference == 0x10);
    CHECK(record.parentReference == 0x5);
    CHECK(record.usn == 77);
    CHECK(record.reason == 0x100);
    CHECK(UsnNameToUtf8(record) == "a.txt");
    REQUIRE(reader.Next(&record));
    CHECK(record.reason == 0x80000200);
    CHECK(UsnNameToUtf8(record) == "\xe6\x96\x87\xe6\xa1\xa3");
    CHECK_FALSE(reader.Next(&record));

    SUBCASE("a header alone holds no record")
    {
        UsnBytes header(99);
        const Walked walked = Walk(header);
        CHECK(walked.nextStart == 99);
        CHECK(walked.references.empty());
    }
    SUBCASE("a 255-unit name converts whole")
    {
        UsnBytes longName;
        // Each of the 255 units encodes as three UTF-8 bytes, so the whole name gives 255 × 3 =
        // 765 bytes; a shorter result would mean the name was cut.
        longName.Record(0x20, 0x5, std::wstring(255, L'\u6587'));
        const Walked walked = Walk(longName);
        REQUIRE(walked.names.size() == 1);
        CHECK(walked.names[0].size() == 765);
    }
    SUBCASE("an empty name")
    {
        UsnBytes empty;
        empty.Record(0x21, 0x5, L"");
        CHECK(Walk(empty).names == std::vector<std::string>{""});
    }
}

TEST_CASE("UsnRecordReader ends the walk at malformed records instead of reading out of bounds")
{
    // Every case holds one good record and then a broken one (or a broken size).
    struct Case
    {
        const char* what;
        size_t lengthField;    // RecordLength written into the second record, 0 = leave it
        size_t nameField;      // FileNameLength written into the second record, 0 = leave it
        size_t sizeReduction;  // bytes cut from the reported size
    };
    const Case cases[] = {
        {"record length below the fixed part", 56, 0, 0},
        {"record length zero (would not advance)", 0xFFFFFFFF, 0, 0},
        {"record length past the returned bytes", 4096, 0, 0},
        {"name past the record", 0, 200, 0},
        {"returned bytes cut inside the record", 0, 0, 9},
        {"returned bytes cut inside the fixed part", 0, 0, 40},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        UsnBytes bytes(7);
        bytes.Record(0x10, 0x5, L"good");
        // The second record starts where the first ended, so its RecordLength lies at `second` and
        // its FileNameLength at second + 56.
        const size_t second = bytes.Size();
        bytes.Record(0x11, 0x5, L"bad.txt");
        // In these cases 0 means "leave the field alone", so the zero-length case is spelled
        // 0xFFFFFFFF and written as 0 here.
        if (c.lengthField)
            bytes.Put(second, static_cast<uint32_t>(c.lengthField == 0xFFFFFFFF ? 0 : c.lengthField));
        if (c.nameField)
            bytes.Put(second + 56, static_cast<uint16_t>(c.nameField));
        // The first record spans bytes 8–79 (60 + 8 name bytes, rounded up to 72) and the second
        // spans 80–159 (60 + 14, rounded up to 80). Cutting 9 bytes ends the data at 151, inside
        // the second name; cutting 40 ends it at 120, inside that record's 60-byte fixed part.
        const Walked walked = Walk(bytes.Data(), bytes.Size() - c.sizeReduction);
        CHECK(walked.references == std::vector<uint64_t>{0x10});
    }

    SUBCASE("outputs shorter than the header")
    {
        const BYTE few[4] = {1, 2, 3, 4};
        UsnRecordReader reader(few, sizeof(few));
        CHECK_FALSE(reader.HasHeader());
        UsnRecordView record;
        CHECK_FALSE(reader.Next(&record));
        // A zero size yields nothing, even with a valid pointer.
        CHECK(Walk(few, 0).references.empty());
    }
}
