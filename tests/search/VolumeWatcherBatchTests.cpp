/*
 * Tests how CVolume applies one batch of raw USN journal bytes to its index of records.
 * WatchedVolume builds a sorted index of three records: C:, then Windows (0x100) under it, then
 * notepad.exe (0x200) under Windows. Each test builds a batch with UsnBytes, which takes the
 * header USN first and then chained records, and hands it to ApplyJournalBatch. The tests then
 * check which records exist or are marked deleted, their full paths, the RecordCount change
 * counter, NextUsn taken from the header, and IsDirty. Together they pin which reason combinations
 * count as a creation, rename or deletion, when the records are re-sorted, and how a malformed
 * record or a stop request ends the batch.
 */
#include <doctest/doctest.h>

#include "UsnBytes.h"
#include "Volume.h"

namespace {

constexpr uint64_t kRoot = kRootFileReference;
constexpr uint32_t kClose = USN_REASON_CLOSE;

// Each test starts from the same three-record tree, sorted once so that FindRecord and
// BuildFullPath work on it before any batch is applied.
struct WatchedVolume
{
    CVolume volume{'C'};
    WatchedVolume()
    {
        volume.AddRecord(kRoot, 0, "C:");
        volume.AddRecord(0x100, kRoot, "Windows");
        volume.AddRecord(0x200, 0x100, "notepad.exe");
        volume.SortRecords();
    }
    // Passes the batch's raw bytes and length straight through; the result is false only when the
    // batch is cut short by a requested stop, as the last test shows.
    bool Apply(UsnBytes& batch) { return volume.ApplyJournalBatch(batch.Data(), batch.Size()); }
    // A negative index from FindRecord means the reference is absent, which turns into nullptr so
    // tests can CHECK or REQUIRE on the pointer.
    const IndexRecord* Find(uint64_t reference) const
    {
        const ptrdiff_t index = volume.FindRecord(reference);
        return index < 0 ? nullptr : &volume.Records()[static_cast<size_t>(index)];
    }
    // Only for references the index holds: the FindRecord result is cast to size_t without
    // checking for a negative value.
    std::string Path(uint64_t reference) const
    {
        return volume.BuildFullPath(static_cast<size_t>(volume.FindRecord(reference)));
    }
    // Deleted records stay in Records() with their flag set, so the live count, not
    // Records().size(), shows how many deletions took effect.
    size_t Live() const
    {
        size_t live = 0;
        for (const IndexRecord& record : volume.Records())
            live += record.deleted ? 0 : 1;
        return live;
    }
};

}  // namespace

TEST_CASE("a creation as NTFS reports it adds one record and re-sorts")
{
    WatchedVolume watched;
    UsnBytes batch(4000);
    // The second record carries the close bit, and a creation with the close bit is ignored (see
    // the ignored-records test), so only one record is added and RecordCount rises by exactly 1.
    batch.Record(0x150, 0x100, L"new.txt", USN_REASON_FILE_CREATE)
        .Record(0x150, 0x100, L"new.txt", USN_REASON_FILE_CREATE | kClose);
    CHECK(watched.Apply(batch));
    CHECK(watched.volume.Records().size() == 4);
    // Index 1 rather than the appended position 3 shows that the batch re-sorted the records after
    // adding one.
    CHECK(watched.volume.Records()[1].fileReference == 0x150);
    CHECK(watched.Path(0x150) == "C:\\Windows\\new.txt");
    CHECK(watched.volume.RecordCount() == 1);
    // NextUsn takes the 4000 written as the batch header, not any USN from the records.
    CHECK(watched.volume.NextUsn() == 4000);
    CHECK(watched.volume.IsDirty());
}

TEST_CASE("a rename marks the old name deleted, then revives the record with the new name and parent")
{
    WatchedVolume watched;
    UsnBytes batch(5000);
    // The old-name record marks 0x200 deleted (count -1). The new-name record without close
    // revives it with name editor.exe under the root (+1). The final record with the close bit is
    // ignored, so the size stays 3.
    batch.Record(0x200, 0x100, L"notepad.exe", USN_REASON_RENAME_OLD_NAME)
        .Record(0x200, kRoot, L"editor.exe", USN_REASON_RENAME_NEW_NAME)
        .Record(0x200, kRoot, L"editor.exe", USN_REASON_RENAME_NEW_NAME | kClose);
    CHECK(watched.Apply(batch));
    CHECK(watched.volume.Records().size() == 3);
    CHECK_FALSE(watched.Find(0x200)->deleted);
    CHECK(watched.Path(0x200) == "C:\\editor.exe");
    CHECK(watched.volume.RecordCount() == 0);  // -1 for the old name, +1 for the new
}

TEST_CASE("deletions")
{
    WatchedVolume watched;
    SUBCASE("a permanent delete arrives with the close bit and still deletes")
    {
        // A deletion takes effect whether or not the close bit is set and alongside other bits
        // such as data truncation, unlike a creation with close.
        const uint32_t reasons[] = {USN_REASON_FILE_DELETE | kClose, USN_REASON_FILE_DELETE,
                                    USN_REASON_FILE_DELETE | USN_REASON_DATA_TRUNCATION};
        for (uint32_t reason : reasons) {
            CAPTURE(reason);
            WatchedVolume fresh;
            UsnBytes batch(6000);
            batch.Record(0x200, 0x100, L"notepad.exe", reason);
            CHECK(fresh.Apply(batch));
            CHECK(fresh.Find(0x200)->deleted);
            // RecordCount is unsigned: one deletion from 0 wraps to the maximum value, written
            // here as -1 cast to uint64_t.
            CHECK(fresh.volume.RecordCount() == static_cast<uint64_t>(-1));
            CHECK(fresh.Live() == 2);
        }
    }
    SUBCASE("deleting an unknown reference changes nothing")
    {
        UsnBytes batch(6000);
        // 0x999 is not in the index, so nothing is marked deleted, the counter stays 0, and the
        // volume stays clean.
        batch.Record(0x999, 0x100, L"ghost", USN_REASON_FILE_DELETE | kClose);
        CHECK(watched.Apply(batch));
        CHECK(watched.Live() == 3);
        CHECK(watched.volume.RecordCount() == 0);
        CHECK_FALSE(watched.volume.IsDirty());
    }
    SUBCASE("a batch of deletions only does not re-sort")
    {
        // AddRecord without SortRecords leaves 0x10 appended after 0x200, out of order, so any
        // sort during the batch would move it.
        watched.volume.AddRecord(0x10, kRoot, "unsorted");
        UsnBytes batch(6000);
        batch.Record(0x200, 0x100, L"notepad.exe", USN_REASON_FILE_DELETE | kClose);
        CHECK(watched.Apply(batch));
        // 0x10 is still last, so a batch holding only deletions did not sort.
        CHECK(watched.volume.Records().back().fileReference == 0x10);
        CHECK(watched.Find(0x200)->deleted);
    }
    SUBCASE("a created and deleted file within one batch ends deleted")
    {
        UsnBytes batch(6000);
        // The first record adds 0x300. The second carries the delete bit together with create and
        // close, and the delete bit still acts, so the record exists but ends deleted.
        batch.Record(0x300, 0x100, L"tmp", USN_REASON_FILE_CREATE)
            .Record(0x300, 0x100, L"tmp", USN_REASON_FILE_CREATE | USN_REASON_FILE_DELETE | kClose);
        CHECK(watched.Apply(batch));
        REQUIRE(watched.Find(0x300));
        CHECK(watched.Find(0x300)->deleted);
    }
}

TEST_CASE("records that are not a creation, rename or deletion are ignored")
{
    WatchedVolume watched;
    UsnBytes batch(7000);
    const uint32_t reasons[] = {USN_REASON_FILE_CREATE | kClose,
                                USN_REASON_RENAME_NEW_NAME | kClose,
                                USN_REASON_RENAME_OLD_NAME | kClose,
                                USN_REASON_DATA_EXTEND,
                                kClose,
                                0u};
    for (uint32_t reason : reasons) {
        // Every record here either has the close bit on a creation or rename, or has no creation,
        // rename or delete bit at all, so none should change the index.
        batch.Record(0x400 + reason % 7, 0x100, L"x", reason);
    }
    CHECK(watched.Apply(batch));
    CHECK(watched.volume.Records().size() == 3);
    CHECK(watched.Live() == 3);
    CHECK_FALSE(watched.volume.IsDirty());
    // Even a batch where every record is ignored still sets NextUsn from its header.
    CHECK(watched.volume.NextUsn() == 7000);
}

TEST_CASE("a second creation of the same reference in one batch updates the first")
{
    WatchedVolume watched;
    UsnBytes batch(8000);
    // A new-name record without close on a reference that the batch already created updates that
    // record in place: the size stays 4, the path moves under the root, and RecordCount still
    // rises once per record, giving 2.
    batch.Record(0x500, 0x100, L"first", USN_REASON_FILE_CREATE)
        .Record(0x500, kRoot, L"second", USN_REASON_RENAME_NEW_NAME);
    CHECK(watched.Apply(batch));
    CHECK(watched.volume.Records().size() == 4);
    CHECK(watched.Path(0x500) == "C:\\second");
    CHECK(watched.volume.RecordCount() == 2);
}

TEST_CASE("batch edges")
{
    WatchedVolume watched;
    SUBCASE("a header alone advances the next USN and changes nothing")
    {
        UsnBytes batch(9000);
        // A batch of only the header USN applies no records, yet NextUsn still moves to 9000.
        CHECK(watched.Apply(batch));
        CHECK(watched.volume.NextUsn() == 9000);
        CHECK(watched.volume.Records().size() == 3);
        CHECK_FALSE(watched.volume.IsDirty());
    }
    SUBCASE("a malformed record ends the batch after the records before it")
    {
        UsnBytes batch(9100);
        batch.Record(0x600, 0x100, L"ok", USN_REASON_FILE_CREATE);
        // The offset where the second record will start, taken before it is written.
        const size_t broken = batch.Size();
        batch.Record(0x700, 0x100, L"broken", USN_REASON_FILE_CREATE);
        // The value put at the second record's start lands where USN_RECORD_V2 keeps RecordLength,
        // so that record claims 1 MiB, far past the end of the batch.
        batch.Put(broken, static_cast<uint32_t>(1 << 20));
        CHECK(watched.Apply(batch));
        CHECK(watched.Find(0x600));
        CHECK_FALSE(watched.Find(0x700));
        // The record before the broken one is applied and the broken one is not; Apply still
        // returns true and NextUsn still comes from the header.
        CHECK(watched.volume.NextUsn() == 9100);
    }
    SUBCASE("a requested stop ends the batch before its next record")
    {
        // Setting 100 first makes it possible to tell an unchanged NextUsn apart from the batch's
        // 9200.
        watched.volume.SetNextUsn(100);
        watched.volume.RequestStop();
        UsnBytes batch(9200);
        batch.Record(0x800, 0x100, L"late", USN_REASON_FILE_CREATE);
        // With the stop already requested, Apply returns false before the first record, leaves the
        // index alone and leaves NextUsn at 100.
        CHECK_FALSE(watched.Apply(batch));
        CHECK_FALSE(watched.Find(0x800));
        CHECK(watched.volume.NextUsn() == 100);
    }
}
