#include <doctest/doctest.h>

#include "HitPathBuilder.h"
#include "Volume.h"

TEST_CASE("CHitPathBuilder gives BuildFullPath's text for every record, odd trees included")
{
    CVolume volume('C');
    const uint64_t root = kRootFileReference;
    volume.AddRecord(root, 0, "C:");
    volume.AddRecord(0x100, root, "Windows");
    volume.AddRecord(0x101, 0x100, "System32");
    volume.AddRecord(0x102, 0x101, "notepad.exe");
    volume.AddRecord(0x103, 0x101, "calc.exe");
    volume.AddRecord(0x200, 0x999, "orphan");  // parent missing: the path starts here
    volume.AddRecord(0x201, 0x200, "child");
    volume.AddRecord(0x300, 0x301, "loopA");  // a loop in damaged parent references
    volume.AddRecord(0x301, 0x300, "loopB");
    volume.AddRecord(0x302, 0x300, "underLoop");
    volume.AddRecord(0x400, 0x400, "self");         // its own parent
    volume.AddRecord(0x100, root, "WindowsAgain");  // the same reference twice
    volume.AddRecord(0x500, 0, "parentZero");
    volume.SortRecords();

    // Two passes, so that the second is answered from what the first resolved.
    SearchResultList texts;
    CHitPathBuilder builder(volume, &texts);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t index = 0; index < volume.Records().size(); ++index) {
            CAPTURE(index);
            CHECK(builder.FullPath(index) == volume.BuildFullPath(index));
        }
    }
    CHitPathBuilder fresh(volume, &texts);
    CHECK(fresh.FullPath(static_cast<size_t>(volume.FindRecord(0x302))) ==
          volume.BuildFullPath(static_cast<size_t>(volume.FindRecord(0x302))));
}

TEST_CASE("CHitPathBuilder hands very deep trees to BuildFullPath")
{
    CVolume volume('C');
    volume.AddRecord(kRootFileReference, 0, "C:");
    uint64_t parent = kRootFileReference;
    for (uint64_t level = 1; level <= 600; ++level) {
        volume.AddRecord(0x1000 + level, parent, "d");
        parent = 0x1000 + level;
    }
    volume.SortRecords();
    SearchResultList texts;
    CHitPathBuilder builder(volume, &texts);
    for (const uint64_t reference : {uint64_t(0x1000 + 100), uint64_t(0x1000 + 600)}) {
        const size_t index = static_cast<size_t>(volume.FindRecord(reference));
        CHECK(builder.FullPath(index) == volume.BuildFullPath(index));
    }
}
