/*
 * Tests the OLE drag-and-drop objects: the data object that stores a medium per format, the drop
 * target that chooses an effect and hands dropped data to a handler, the drop source, and the
 * format enumerator. Each test brackets its work with OleScope. Data objects are built with
 * SetData, read back with GetData and QueryGetData, and released to check who frees each medium.
 * CountingUnknown stands in as a medium's release owner, so tests can count the references the
 * data object takes and gives back. RecordingDropTarget accepts bitmap and text formats and
 * records what OnDropData receives. It also proves that drop targets embedded in an owner survive
 * every Release.
 */
#include <doctest/doctest.h>

#include <windows.h>
#include <ole2.h>

#include <string>

#include "DataObject.h"
#include "DropSource.h"
#include "DropTarget.h"
#include "EnumFormatEtc.h"

using namespace SkinUI;

namespace {

// Each test that uses OLE opens and closes its own initialisation, so no OLE state leaks from one
// test into the next.
struct OleScope
{
    OleScope() { OleInitialize(NULL); }
    ~OleScope() { OleUninitialize(); }
};

FORMATETC Format(CLIPFORMAT format, DWORD tymed, DWORD aspect = DVASPECT_CONTENT)
{
    // A NULL target device and lindex -1 ask for the whole content with no device-specific
    // rendering.
    FORMATETC result = {format, NULL, aspect, -1, tymed};
    return result;
}

HGLOBAL TextBlock(const char* text)
{
    // The size includes the terminating zero, so TextOf can read the block back as a C string.
    const size_t size = strlen(text) + 1;
    // The block is movable, so it has to be locked to get a pointer and unlocked afterwards.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(block), text, size);
    GlobalUnlock(block);
    return block;
}

std::string TextOf(HGLOBAL block)
{
    // This relies on the block containing a zero terminator, which TextBlock writes.
    std::string text(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
    return text;
}

// Stands for whoever owns a medium's data (pUnkForRelease): counts what is done to it.
struct CountingUnknown : IUnknown
{
    // It starts at 1 for the stack object itself. Release never deletes, so after the test the
    // count shows exactly what others added and removed.
    LONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID, void** object) override
    {
        *object = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
};

// A data object holding one medium per format given, each created with one reference.
CIDataObject* DataWithText(const char* text, IUnknown* owner = NULL)
{
    CIDataObject* data = new CIDataObject(NULL);
    data->AddRef();
    FORMATETC format = Format(CF_TEXT, TYMED_HGLOBAL);
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = TextBlock(text);
    medium.pUnkForRelease = owner;
    // SetData is called with TRUE, so this reference becomes the data object's to release, not the
    // caller's.
    if (owner != NULL)
        owner->AddRef();
    // With TRUE the data object takes ownership of the medium, and the caller must not free the
    // block.
    REQUIRE(data->SetData(&format, &medium, TRUE) == S_OK);
    return data;
}

struct RecordingDropTarget : CIDropTarget
{
    static int destroyed;
    int drops = 0;
    bool releaseMedium = true;
    CLIPFORMAT droppedFormat = 0;
    DWORD droppedEffect = 0;
    std::string droppedText;
    STGMEDIUM kept = {};

    explicit RecordingDropTarget(Lifetime lifetime = kMemberOfOwner) : CIDropTarget(lifetime)
    {
        FORMATETC bitmap = Format(CF_BITMAP, TYMED_GDI), text = Format(CF_TEXT, TYMED_HGLOBAL);
        // Bitmap is registered first and text second.
        AddAcceptedFormat(bitmap);
        AddAcceptedFormat(text);
    }
    ~RecordingDropTarget() override { ++destroyed; }

    bool OnDropData(const FORMATETC& format, STGMEDIUM& medium, DWORD* effect) override
    {
        ++drops;
        droppedFormat = format.cfFormat;
        droppedEffect = *effect;
        if (medium.tymed == TYMED_HGLOBAL)
            droppedText = TextOf(medium.hGlobal);
        // When it keeps the medium the test frees kept itself; the return value tells the caller
        // whether the handler released it.
        if (!releaseMedium)
            kept = medium;
        return releaseMedium;
    }
};
int RecordingDropTarget::destroyed = 0;

const POINTL kPoint = {10, 10};
const DWORD kAllEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

}  // namespace

TEST_CASE("drop effect follows the keys and what the source allows")
{
    OleScope ole;
    struct Case
    {
        DWORD allowed, keys, effect;
    };
    // Without keys the effect is copy, Shift alone moves and Ctrl with Shift links. When the
    // wanted effect is not allowed, the first allowed one is used: with only move allowed, no keys
    // gives move, and Ctrl, which asks for copy, gives none.
    const Case cases[] = {
        {kAllEffects, 0, DROPEFFECT_COPY},
        {kAllEffects, MK_CONTROL, DROPEFFECT_COPY},
        {kAllEffects, MK_SHIFT, DROPEFFECT_MOVE},
        {kAllEffects, MK_CONTROL | MK_SHIFT, DROPEFFECT_LINK},
        {DROPEFFECT_MOVE, 0, DROPEFFECT_MOVE},
        {DROPEFFECT_MOVE, MK_CONTROL, DROPEFFECT_NONE},
        {DROPEFFECT_MOVE | DROPEFFECT_LINK, 0, DROPEFFECT_MOVE},
        {DROPEFFECT_LINK, 0, DROPEFFECT_LINK},
        {DROPEFFECT_NONE, 0, DROPEFFECT_NONE},
    };
    RecordingDropTarget target;
    CIDataObject* data = DataWithText("text");
    for (const Case& c : cases) {
        CAPTURE(c.allowed);
        CAPTURE(c.keys);
        // The effect is reset before each call because DragEnter and DragOver overwrite it with
        // their verdict.
        DWORD effect = c.allowed;
        CHECK(target.DragEnter(data, MK_LBUTTON | c.keys, kPoint, &effect) == S_OK);
        CHECK(effect == c.effect);
        effect = c.allowed;
        CHECK(target.DragOver(MK_LBUTTON | c.keys, kPoint, &effect) == S_OK);
        CHECK(effect == c.effect);
        CHECK(target.DragLeave() == S_OK);
        effect = c.allowed;
        // DragLeave forgets the data, so a DragOver without a new DragEnter finds nothing to
        // accept.
        target.DragOver(MK_LBUTTON | c.keys, kPoint, &effect);
        CHECK(effect == DROPEFFECT_NONE);  // after leaving nothing is allowed
    }
    data->Release();
}

TEST_CASE("a drag without an accepted format shows no effect and drops nothing")
{
    OleScope ole;
    RecordingDropTarget target;
    CIDataObject* data = new CIDataObject(NULL);
    data->AddRef();
    // CF_HDROP is not among the target's accepted formats, so no registered format matches the
    // data.
    FORMATETC files = Format(CF_HDROP, TYMED_HGLOBAL);
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = TextBlock("not a file list");
    REQUIRE(data->SetData(&files, &medium, TRUE) == S_OK);

    DWORD effect = kAllEffects;
    CHECK(target.DragEnter(data, MK_LBUTTON, kPoint, &effect) == S_OK);
    CHECK(effect == DROPEFFECT_NONE);
    effect = kAllEffects;
    CHECK(target.Drop(data, 0, kPoint, &effect) == S_OK);
    CHECK(effect == DROPEFFECT_NONE);
    CHECK(target.drops == 0);

    // A NULL data object is rejected with E_INVALIDARG, not read.
    CHECK(target.DragEnter(NULL, MK_LBUTTON, kPoint, &effect) == E_INVALIDARG);
    CHECK(target.Drop(NULL, 0, kPoint, &effect) == E_INVALIDARG);
    data->Release();
}

TEST_CASE("a drop hands the matched format to the handler and tells the source none")
{
    OleScope ole;
    for (bool handlerReleases : {true, false}) {
        CAPTURE(handlerReleases);
        CountingUnknown owner;
        // The owner's count becomes 2 here: the stack's reference and the stored medium's.
        CIDataObject* data = DataWithText("dropped text", &owner);
        RecordingDropTarget target;
        target.releaseMedium = handlerReleases;
        const LONG before = owner.refs;

        DWORD effect = kAllEffects;
        REQUIRE(target.DragEnter(data, MK_LBUTTON, kPoint, &effect) == S_OK);
        effect = kAllEffects;
        // Shift asks for move, which the handler sees as its effect while the source is told none.
        CHECK(target.Drop(data, MK_SHIFT, kPoint, &effect) == S_OK);
        CHECK(effect == DROPEFFECT_NONE);
        CHECK(target.drops == 1);
        CHECK(target.droppedFormat == CF_TEXT);
        CHECK(target.droppedEffect == DROPEFFECT_MOVE);
        CHECK(target.droppedText == "dropped text");
        // The copy handed out owns its block and leaves the data's owner alone.
        CHECK(owner.refs == before);
        if (!handlerReleases) {
            // The handler's copy names no release owner, so ReleaseStgMedium frees its block and a
            // freed handle reports size 0.
            CHECK(target.kept.pUnkForRelease == NULL);
            ReleaseStgMedium(&target.kept);
            CHECK(GlobalSize(target.kept.hGlobal) == 0);
        }
        data->Release();
        // Releasing the data object frees its stored medium and drops the owner's count back to
        // the stack's own reference.
        CHECK(owner.refs == 1);
    }
}

TEST_CASE("a drop target inside its owner outlives every Release")
{
    OleScope ole;
    RecordingDropTarget::destroyed = 0;
    // The fields before and after the target let the test see that nothing near the target is
    // written to or freed.
    struct Owner
    {
        int before = 1;
        RecordingDropTarget target;
        int after = 2;
    } owner;
    // An embedded target's count starts at 0 and reaching 0 again does not destroy it, because its
    // owner's storage holds it.
    CHECK(owner.target.AddRef() == 1);  // counts start at 0
    CHECK(owner.target.Release() == 0);
    CHECK(RecordingDropTarget::destroyed == 0);

    // What the paint manager does with its window: OLE holds and drops references.
    HWND window = CreateWindowExW(0, L"STATIC", L"drop", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    REQUIRE(window != NULL);
    // OLE AddRefs the target on register and Releases it on revoke, so revoking brings the count
    // back to 0.
    CHECK(RegisterDragDrop(window, &owner.target) == S_OK);
    CHECK(RevokeDragDrop(window) == S_OK);
    DestroyWindow(window);
    CHECK(RecordingDropTarget::destroyed == 0);
    // The target still works after OLE has let it go, because it was never freed.
    CHECK(owner.target.DragLeave() == S_OK);
    CHECK(owner.after == 2);

    // One made on its own as a COM object goes with its last reference.
    RecordingDropTarget* alone = new RecordingDropTarget(RecordingDropTarget::kFreedByLastRelease);
    alone->AddRef();
    alone->Release();
    // A target created with kFreedByLastRelease deletes itself when its count falls back to 0.
    CHECK(RecordingDropTarget::destroyed == 1);
}

TEST_CASE("data object: GetData matches tymed bits, aspect and format")
{
    OleScope ole;
    CIDataObject* data = new CIDataObject(NULL);
    data->AddRef();
    HBITMAP original = CreateBitmap(4, 3, 1, 32, NULL);
    FORMATETC bitmap = Format(CF_BITMAP, TYMED_GDI);
    STGMEDIUM medium = {};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = original;
    // With FALSE the data object copies the bitmap, so the caller keeps and deletes its own
    // handle.
    REQUIRE(data->SetData(&bitmap, &medium, FALSE) == S_OK);
    DeleteObject(original);  // the data object keeps its own copy

    // The request allows two storage kinds; the stored GDI entry matches, and the copy reports the
    // one kind it actually holds.
    FORMATETC request = Format(CF_BITMAP, TYMED_HGLOBAL | TYMED_GDI);
    STGMEDIUM copy = {};
    REQUIRE(data->GetData(&request, &copy) == S_OK);
    CHECK(copy.tymed == TYMED_GDI);
    BITMAP info = {};
    REQUIRE(GetObjectW(copy.hBitmap, sizeof(info), &info) == sizeof(info));
    CHECK(info.bmWidth == 4);
    CHECK(info.bmHeight == 3);
    ReleaseStgMedium(&copy);

    // Each miss differs from the stored entry in one respect: storage kind, aspect or format.
    const FORMATETC misses[] = {
        Format(CF_BITMAP, TYMED_HGLOBAL),
        Format(CF_BITMAP, TYMED_GDI, DVASPECT_ICON),
        Format(CF_DIB, TYMED_GDI),
    };
    for (FORMATETC miss : misses)
        CHECK(data->GetData(&miss, &copy) == DV_E_FORMATETC);
    CHECK(data->GetData(NULL, &copy) == E_INVALIDARG);
    CHECK(data->GetData(&request, NULL) == E_INVALIDARG);
    data->Release();
}

TEST_CASE("data object: QueryGetData verdicts")
{
    OleScope ole;
    CIDataObject* empty = new CIDataObject(NULL);
    empty->AddRef();
    FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL);
    // An empty data object gives DV_E_TYMED, the same verdict as a format whose storage kind
    // matches nothing.
    CHECK(empty->QueryGetData(&text) == DV_E_TYMED);
    empty->Release();

    CIDataObject* data = DataWithText("t");
    FORMATETC bitmap = Format(CF_BITMAP, TYMED_GDI);
    STGMEDIUM none = {};
    none.tymed = TYMED_GDI;
    // A GDI entry with no bitmap is enough for QueryGetData, which compares descriptions and never
    // reads the data.
    REQUIRE(data->SetData(&bitmap, &none, TRUE) == S_OK);

    struct Case
    {
        FORMATETC format;
        HRESULT result;
    };
    const Case cases[] = {
        {Format(CF_TEXT, TYMED_HGLOBAL, DVASPECT_ICON), DV_E_DVASPECT},
        {Format(CF_TEXT, TYMED_HGLOBAL), S_OK},
        {Format(CF_BITMAP, TYMED_GDI | TYMED_HGLOBAL), S_OK},
        {Format(CF_DIB, TYMED_GDI), DV_E_CLIPFORMAT},  // the last entry's tymed fits, its format not
        {Format(CF_DIB, TYMED_HGLOBAL), DV_E_TYMED},   // the last entry's tymed does not fit
        {Format(CF_TEXT, TYMED_ISTREAM), DV_E_TYMED},
    };
    for (Case c : cases) {
        CAPTURE(c.format.cfFormat);
        CHECK(data->QueryGetData(&c.format) == c.result);
    }
    CHECK(data->QueryGetData(NULL) == E_INVALIDARG);
    data->Release();
}

TEST_CASE("data object: medium copies by storage kind")
{
    OleScope ole;
    CIDataObject* data = new CIDataObject(NULL);
    data->AddRef();

    SUBCASE("global memory is copied")
    {
        FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL);
        STGMEDIUM medium = {};
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = TextBlock("copied");
        REQUIRE(data->SetData(&text, &medium, FALSE) == S_OK);
        // The original is freed right after storing it, so the later read proves the data object
        // made its own copy.
        ReleaseStgMedium(&medium);
        STGMEDIUM copy = {};
        REQUIRE(data->GetData(&text, &copy) == S_OK);
        CHECK(TextOf(copy.hGlobal) == "copied");
        ReleaseStgMedium(&copy);
    }
    SUBCASE("a file name is a CoTaskMem string, copied as one")
    {
        const wchar_t name[] = L"C:\\skin\\bg.png";
        FORMATETC file = Format(CF_TEXT, TYMED_FILE);
        STGMEDIUM medium = {};
        medium.tymed = TYMED_FILE;
        medium.lpszFileName = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof(name)));
        memcpy(medium.lpszFileName, name, sizeof(name));
        REQUIRE(data->SetData(&file, &medium, FALSE) == S_OK);
        STGMEDIUM copy = {};
        REQUIRE(data->GetData(&file, &copy) == S_OK);
        CHECK(copy.tymed == TYMED_FILE);
        // The copy must be a separate string, or freeing both would free the same memory twice.
        CHECK(copy.lpszFileName != medium.lpszFileName);
        CHECK(wcscmp(copy.lpszFileName, name) == 0);
        IMalloc* allocator = NULL;
        REQUIRE(CoGetMalloc(1, &allocator) == S_OK);
        // DidAlloc returns 1 only for memory from the COM task allocator, which is the one
        // ReleaseStgMedium uses to free a file name.
        CHECK(allocator->DidAlloc(copy.lpszFileName) == 1);
        allocator->Release();
        ReleaseStgMedium(&copy);  // frees with CoTaskMemFree
        ReleaseStgMedium(&medium);
    }
    SUBCASE("a stream is shared with one more reference")
    {
        IStream* stream = NULL;
        REQUIRE(CreateStreamOnHGlobal(NULL, TRUE, &stream) == S_OK);
        FORMATETC streamed = Format(CF_TEXT, TYMED_ISTREAM);
        STGMEDIUM medium = {};
        medium.tymed = TYMED_ISTREAM;
        medium.pstm = stream;
        // With FALSE the data object takes its own reference to the stream instead of adopting
        // ours.
        REQUIRE(data->SetData(&streamed, &medium, FALSE) == S_OK);
        STGMEDIUM copy = {};
        REQUIRE(data->GetData(&streamed, &copy) == S_OK);
        CHECK(copy.pstm == stream);
        CHECK(stream->AddRef() == 4);  // ours, the data object's, the copy's, this one
        stream->Release();
        ReleaseStgMedium(&copy);
        data->Release();
        data = NULL;
        // Once the copy and the data object have released, our Release returns 0, so neither kept
        // an extra reference.
        CHECK(stream->Release() == 0);
    }
    SUBCASE("no storage gives no data")
    {
        CountingUnknown owner;
        STGMEDIUM medium = {};
        medium.tymed = TYMED_NULL;
        medium.pUnkForRelease = &owner;
        STGMEDIUM copy;
        // The copy is filled with 0xCC so that every field checked below must have been written by
        // DuplicateMedium.
        memset(&copy, 0xCC, sizeof(copy));
        FORMATETC nothing = Format(CF_TEXT, TYMED_NULL);
        REQUIRE(CIDataObject::DuplicateMedium(copy, medium, nothing));
        CHECK(copy.tymed == TYMED_NULL);
        CHECK(copy.hGlobal == NULL);
        CHECK(copy.pUnkForRelease == NULL);
        // An empty medium's release owner is neither carried over nor AddRef'd.
        CHECK(owner.refs == 1);
    }
    if (data != NULL)
        data->Release();
}

// A stored block whose memory belongs to a release owner: ReleaseStgMedium frees a block only
// when the medium has no owner, so a copy that named the owner would leak its own block.
TEST_CASE("data object: a copy of an owned medium carries no release owner and frees its data")
{
    OleScope ole;
    CountingUnknown owner;
    CIDataObject* data = DataWithText("owned", &owner);
    // The count is the stack's reference plus the one DataWithText passed to the data object with
    // the medium.
    REQUIRE(owner.refs == 2);
    FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL);
    // Three rounds show that the copies neither gain nor lose owner references over repeated
    // reads.
    for (int round = 0; round < 3; ++round) {
        CAPTURE(round);
        STGMEDIUM copy = {};
        REQUIRE(data->GetData(&text, &copy) == S_OK);
        CHECK(copy.pUnkForRelease == NULL);
        CHECK(owner.refs == 2);
        CHECK(TextOf(copy.hGlobal) == "owned");
        const HGLOBAL block = copy.hGlobal;
        ReleaseStgMedium(&copy);
        // The copy's block is gone: a freed handle has no size left.
        CHECK(GlobalSize(block) == 0);
        CHECK(owner.refs == 2);
    }

    CHECK(data->Release() == 0);
    CHECK(owner.refs == 1);
}

TEST_CASE("releasing a data object releases every medium it still holds")
{
    OleScope ole;
    CountingUnknown owner;
    CIDataObject* data = new CIDataObject(NULL);
    CHECK(data->AddRef() == 1);
    // Each medium has no block, only a release owner, so the count tracks how many media the data
    // object still holds.
    for (CLIPFORMAT format : {CLIPFORMAT(CF_TEXT), CLIPFORMAT(CF_DIB), CLIPFORMAT(CF_HDROP)}) {
        FORMATETC entry = Format(format, TYMED_HGLOBAL);
        STGMEDIUM medium = {};
        medium.tymed = TYMED_HGLOBAL;
        medium.pUnkForRelease = &owner;
        owner.AddRef();
        REQUIRE(data->SetData(&entry, &medium, TRUE) == S_OK);
    }
    // 1 for the stack plus one for each of the three stored media.
    CHECK(owner.refs == 4);
    CHECK(data->Release() == 0);
    // Each stored medium released its owner reference when the data object was freed.
    CHECK(owner.refs == 1);
}

TEST_CASE("format enumerator walks a snapshot of the formats")
{
    OleScope ole;
    CIDataObject* data = new CIDataObject(NULL);
    data->AddRef();
    for (CLIPFORMAT format : {CLIPFORMAT(CF_TEXT), CLIPFORMAT(CF_BITMAP), CLIPFORMAT(CF_DIB)}) {
        FORMATETC entry = Format(format, TYMED_HGLOBAL);
        STGMEDIUM medium = {};
        // The media are empty because the enumerator lists only the formats.
        medium.tymed = TYMED_NULL;
        REQUIRE(data->SetData(&entry, &medium, TRUE) == S_OK);
    }
    // The out pointer starts non-NULL so the test can see that a refused direction clears it.
    IEnumFORMATETC* formats = reinterpret_cast<IEnumFORMATETC*>(1);
    CHECK(data->EnumFormatEtc(DATADIR_SET, &formats) == E_NOTIMPL);
    CHECK(formats == NULL);
    CHECK(data->EnumFormatEtc(DATADIR_GET, NULL) == E_POINTER);
    REQUIRE(data->EnumFormatEtc(DATADIR_GET, &formats) == S_OK);
    // The enumerator survives the data object's release and keeps enumerating the formats it
    // copied.
    data->Release();  // the enumerator holds its own copy

    // Every slot is marked 0xFFFF so the test can tell which slots Next wrote.
    FORMATETC out[5];
    for (FORMATETC& f : out)
        f.cfFormat = 0xFFFF;
    ULONG fetched = 99;
    // Asking for more than one element without a count pointer is refused before anything is
    // written.
    CHECK(formats->Next(2, out, NULL) == S_FALSE);  // several need a count pointer
    CHECK(out[0].cfFormat == 0xFFFF);
    CHECK(formats->Next(0, out, &fetched) == S_FALSE);
    CHECK(fetched == 0);
    CHECK(formats->Next(1, out, NULL) == S_OK);
    CHECK(out[0].cfFormat == CF_TEXT);

    IEnumFORMATETC* clone = NULL;
    CHECK(formats->Clone(NULL) == E_POINTER);
    REQUIRE(formats->Clone(&clone) == S_OK);
    // The clone starts at position 1, after TEXT, so of the five requested only BITMAP and DIB
    // come back.
    CHECK(clone->Next(5, out, &fetched) == S_FALSE);  // the clone starts where we stand
    CHECK(fetched == 2);
    CHECK(out[0].cfFormat == CF_BITMAP);
    CHECK(out[1].cfFormat == CF_DIB);
    CHECK(clone->Release() == 0);

    // Three elements from position 1 would pass the end of three formats, so Skip fails and leaves
    // the position at 1.
    CHECK(formats->Skip(3) == S_FALSE);  // past the end: stays
    CHECK(formats->Next(1, out, NULL) == S_OK);
    CHECK(out[0].cfFormat == CF_BITMAP);
    // This skip goes from position 2 to 3, the end, which is still allowed.
    CHECK(formats->Skip(1) == S_OK);
    CHECK(formats->Next(1, out, &fetched) == S_FALSE);
    CHECK(fetched == 0);
    CHECK(formats->Reset() == S_OK);
    CHECK(formats->Next(3, out, &fetched) == S_OK);
    CHECK(fetched == 3);
    CHECK(formats->Release() == 0);
}

TEST_CASE("drag-and-drop objects answer for IUnknown and their own interface only")
{
    OleScope ole;
    RecordingDropTarget target;
    CIDataObject* data = new CIDataObject(NULL);
    CIDropSource* source = new CIDropSource;
    CFormatEtcList none;
    // An empty list is enough here because only interface queries are tested.
    CEnumFormatEtc* formats = CEnumFormatEtc::Create(none);
    struct Case
    {
        IUnknown* object;
        const IID* own;
    };
    const Case cases[] = {
        {static_cast<IDropTarget*>(&target), &IID_IDropTarget},
        {static_cast<IDataObject*>(data), &IID_IDataObject},
        {static_cast<IDropSource*>(source), &IID_IDropSource},
        {static_cast<IEnumFORMATETC*>(formats), &IID_IEnumFORMATETC},
    };
    for (const Case& c : cases) {
        // Every count starts at 0: this AddRef and two successful queries give 3, and the failed
        // query adds nothing, so the first Release gives 2.
        c.object->AddRef();
        void* found = NULL;
        CHECK(c.object->QueryInterface(IID_IUnknown, &found) == S_OK);
        CHECK(found == c.object);
        CHECK(c.object->QueryInterface(*c.own, &found) == S_OK);
        CHECK(found == c.object);
        CHECK(c.object->QueryInterface(IID_IStream, &found) == E_NOINTERFACE);
        CHECK(found == NULL);
        CHECK(c.object->QueryInterface(IID_IUnknown, NULL) == E_POINTER);
        CHECK(c.object->Release() == 2);
        c.object->Release();
        // The third Release brings each count back to 0.
        CHECK(c.object->Release() == 0);
    }
}

TEST_CASE("drop source: the drag ends when the buttons are up, Escape cancels it")
{
    struct Case
    {
        BOOL escape;
        DWORD keys;
        HRESULT result;
        bool dropped;
    };
    // The drag goes on while either mouse button is down, whatever other keys are held; Escape
    // cancels even with a button still down.
    const Case cases[] = {
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL, false},
        {FALSE, MK_LBUTTON, S_OK, false},
        {FALSE, MK_RBUTTON | MK_SHIFT, S_OK, false},
        {FALSE, MK_SHIFT, DRAGDROP_S_DROP, true},
        {FALSE, 0, DRAGDROP_S_DROP, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.keys);
        CIDropSource source;
        CHECK(source.QueryContinueDrag(c.escape, c.keys) == c.result);
        // IsDropped is true only when the buttons were released without Escape.
        CHECK(source.IsDropped() == c.dropped);
        CHECK(source.GiveFeedback(DROPEFFECT_COPY) == DRAGDROP_S_USEDEFAULTCURSORS);
    }
}

TEST_CASE("data object: the parts it does not serve")
{
    // This data object lives on the stack with no OLE scope and no reference taken; none of these
    // calls needs either.
    CIDataObject data(NULL);
    FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL), out;
    STGMEDIUM medium = {};
    CHECK(data.GetCanonicalFormatEtc(&text, NULL) == E_INVALIDARG);
    // The format needs no conversion, so the answer is that the canonical format is the same as
    // the one given.
    CHECK(data.GetCanonicalFormatEtc(&text, &out) == DATA_S_SAMEFORMATETC);
    CHECK(data.GetDataHere(&text, &medium) == E_NOTIMPL);
    DWORD connection = 0;
    IEnumSTATDATA* advises = NULL;
    CHECK(data.DAdvise(&text, 0, NULL, &connection) == OLE_E_ADVISENOTSUPPORTED);
    CHECK(data.EnumDAdvise(&advises) == OLE_E_ADVISENOTSUPPORTED);
    CHECK(data.DUnadvise(0) == E_NOTIMPL);
    CHECK(data.SetData(NULL, &medium, TRUE) == E_INVALIDARG);
    CHECK(data.SetData(&text, NULL, TRUE) == E_INVALIDARG);
}
