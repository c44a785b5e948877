/*
 * Implements archiving for persistent objects and object lists. Each save or load goes through a
 * writer or reader made by a factory function, with the binary filer as the fallback and optional
 * signature bytes at the very start. An object list archives a version, then each item as either a
 * class name met for the first time or an index into the names already written, followed by the
 * item's own data. Reading rebuilds the same class table in the same order. Nested list reads are
 * depth-limited per thread, and a failed read frees every object it created.
 */
#include "scene/PersistentClasses.h"

#include "framework/core/Streams.h"

#include <algorithm>
#include <utility>

namespace kx {

KX_PUBLISH(TPersistentObject) {}
KX_PUBLISH(TPersistentObjectList) {}

namespace {

[[noreturn]] void RaiseBrokenArchive() { throw Exception("Broken ObjectList archive"); }

// Object lists read inside one another at once: an archive of lists nested
// without end would otherwise exhaust the stack.
constexpr int kMaxListNesting = 256;
// Per thread, so reads running on different threads keep separate depth counts.
thread_local int ListNesting = 0;

struct NestingGuard {
  NestingGuard() {
    // The check precedes the increment, so a refused guard leaves the count unchanged; its
    // destructor never runs because construction threw.
    if (ListNesting >= kMaxListNesting) RaiseBrokenArchive();
    ++ListNesting;
  }
  ~NestingGuard() { --ListNesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

struct PersistentClassesModule {
  PersistentClassesModule() { RegisterClasses({&TPersistentObjectList::StaticClass()}); }
};
PersistentClassesModule persistentClassesModule;

}  // namespace

std::unique_ptr<TVirtualReader> MakeBinaryReader(TStream& stream) { return std::make_unique<TBinaryReader>(stream); }

std::unique_ptr<TVirtualWriter> MakeBinaryWriter(TStream& stream) { return std::make_unique<TBinaryWriter>(stream); }

// TPersistentObject ------------------------------------------------------------------

void TPersistentObject::Assign(TPersistent* source) {
  // Only an exact class match is copied through an archive, and a subclass or other type falls
  // back to TPersistent::Assign. The string round-trip uses the binary reader and writer, not the
  // class's default ones.
  if (source && &source->ClassType() == &ClassType()) {
    LoadFromString(static_cast<TPersistentObject*>(source)->SaveToString());
    return;
  }
  TPersistent::Assign(source);
}

std::unique_ptr<TPersistentObject> TPersistentObject::Clone() const {
  // The new object stays owned by created until the cast succeeds, so a Create that yields no
  // TPersistentObject frees it before the exception; ownership then moves to result.
  std::unique_ptr<TObject> created(ClassType().Create(nullptr));
  auto* copy = dynamic_cast<TPersistentObject*>(created.get());
  if (!copy) throw EInvalidCast("Invalid class typecast");
  created.release();
  std::unique_ptr<TPersistentObject> result(copy);
  result->Assign(const_cast<TPersistentObject*>(this));
  return result;
}

void TPersistentObject::SaveToStream(TStream& stream, TVirtualWriterClass writerClass) const {
  std::unique_ptr<TVirtualWriter> writer = (writerClass ? writerClass : &MakeBinaryWriter)(stream);
  const std::string signature = ArchiveSignature();
  // The signature goes out as raw bytes ahead of any typed value, so LoadFromStream can compare it
  // before interpreting anything.
  if (!signature.empty()) writer->Write(signature.data(), static_cast<int32_t>(signature.size()));
  const_cast<TPersistentObject*>(this)->WriteToFiler(*writer);
  writer->Flush();
}

void TPersistentObject::LoadFromStream(TStream& stream, TVirtualReaderClass readerClass) {
  std::unique_ptr<TVirtualReader> reader = (readerClass ? readerClass : &MakeBinaryReader)(stream);
  const std::string signature = ArchiveSignature();
  if (!signature.empty()) {
    // Exactly as many bytes as the signature are read and compared; an empty signature reads
    // nothing.
    std::string found(signature.size(), '\0');
    reader->Read(found.data(), static_cast<int32_t>(found.size()));
    if (found != signature) throw EInvalidFileSignature("Invalid file signature");
  }
  ReadFromFiler(*reader);
}

void TPersistentObject::SaveToFile(const std::string& fileName, TVirtualWriterClass writerClass) const {
  TMemoryStream data;
  // Unlike SaveToStream, a missing writer here means DefaultWriterClass, and the whole archive is
  // built in memory before the file is touched.
  SaveToStream(data, writerClass ? writerClass : DefaultWriterClass());
  SaveToFileSafely(fileName,
                   std::string_view(reinterpret_cast<const char*>(data.Memory()), static_cast<size_t>(data.Size())));
}

void TPersistentObject::LoadFromFile(const std::string& fileName, TVirtualReaderClass readerClass) {
  // The file is opened read-only and denies other writers while it is read.
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file, readerClass ? readerClass : DefaultReaderClass());
}

std::string TPersistentObject::SaveToString(TVirtualWriterClass writerClass) const {
  TStringStream data;
  SaveToStream(data, writerClass);
  return data.DataString();
}

void TPersistentObject::LoadFromString(const std::string& data, TVirtualReaderClass readerClass) {
  TStringStream stream(data);
  LoadFromStream(stream, readerClass);
}

void TPersistentObject::RaiseArchiveVersionError(int version) const {
  throw EFilerException(ClassName() + " : unknown archive version " + std::to_string(version));
}

// TPersistentObjectList --------------------------------------------------------------

void TPersistentObjectList::Error() const { throw EListError("Invalid list index"); }

TObject* TPersistentObjectList::Items(int index) const {
  // Indices are checked against count_, not against capacity.
  if (index < 0 || index >= count_) Error();
  return list_[index];
}

void TPersistentObjectList::SetItems(int index, TObject* item) {
  if (index < 0 || index >= count_) Error();
  list_[index] = item;
}

int TPersistentObjectList::Add(TObject* item) {
  // Growth is by growthDelta_: with the default 16, the first Add raises capacity from 0 to 16 and
  // the 17th from 16 to 32.
  if (count_ == Capacity()) SetCapacity(Capacity() + growthDelta_);
  list_[count_] = item;
  return count_++;
}

void TPersistentObjectList::SetCount(int count) {
  if (count < 0) Error();
  if (count > Capacity()) SetCapacity(count);
  // Only slots that newly become counted are nulled: going from 3 to 5 nulls indices 3 and 4,
  // while shrinking from 5 to 3 fills nothing and frees nothing.
  std::fill(list_.begin() + std::min(count_, count), list_.begin() + count, nullptr);
  count_ = count;
}

void TPersistentObjectList::SetCapacity(int capacity) {
  // A capacity below the count is refused, so no counted item is dropped.
  if (capacity < count_) Error();
  list_.resize(capacity, nullptr);
  list_.shrink_to_fit();
}

void TPersistentObjectList::Exchange(int a, int b) {
  if (a < 0 || a >= count_ || b < 0 || b >= count_) Error();
  std::swap(list_[a], list_[b]);
}

void TPersistentObjectList::Clear() {
  // Clear forgets the references without freeing the objects.
  count_ = 0;
  list_.clear();
  list_.shrink_to_fit();
}

void TPersistentObjectList::FreeAllAndClear() {
  // Items are deleted from last to first, and then the references are cleared.
  for (int i = count_ - 1; i >= 0; --i) delete list_[i];
  Clear();
}

void TPersistentObjectList::WriteToFiler(TVirtualWriter& writer) {
  writer.WriteInteger(0);  // archive version
  writer.WriteListBegin();
  std::vector<const TClassInfo*> classes;
  for (int i = 0; i < count_; ++i) {
    TObject* item = list_[i];
    auto* persistent = dynamic_cast<TPersistentObject*>(item);
    if (!persistent) {
      // nil, or a bare reference that reads back as nil.
      writer.WriteBoolean(false);
      // The reference is written as a 32-bit integer after false; ReadItems discards both and
      // stores nil.
      writer.WriteInteger(static_cast<int32_t>(reinterpret_cast<intptr_t>(item)));
      continue;
    }
    // Classes are numbered in the order they are first met. Items of classes X, Y, X write the
    // name X, the name Y, then the index 0, each followed by the item's data.
    const auto known = std::find(classes.begin(), classes.end(), &persistent->ClassType());
    if (known == classes.end()) {
      writer.WriteString(persistent->ClassName());
      classes.push_back(&persistent->ClassType());
    } else {
      writer.WriteInteger(static_cast<int32_t>(known - classes.begin()));
    }
    persistent->WriteToFiler(writer);
  }
  writer.WriteListEnd();
}

void TPersistentObjectList::ReadFromFiler(TVirtualReader& reader) {
  // AfterObjectCreated lets subclasses see each item as soon as it is created, before its data is
  // read.
  ReadItemsNotifying(reader, [this](TObject* created) { AfterObjectCreated(created); });
}

void TPersistentObjectList::ReadItemsNotifying(TVirtualReader& reader, const std::function<void(TObject*)>& event) {
  // Current items are freed before reading, so a load replaces and frees whatever the list held,
  // even when the read then fails.
  FreeAllAndClear();
  // The guard counts this level while the items, and any lists among them, are read.
  const NestingGuard nesting;
  try {
    ReadItems(reader, event);
  } catch (...) {
    // A refused archive leaves an empty list, and nothing read from it behind.
    FreeReadObjects();
    throw;
  }
}

void TPersistentObjectList::FreeReadObjects() {
  // A nested list does not own its items, but every one of them was read
  // from this archive too.
  for (int i = count_ - 1; i >= 0; --i)
    if (auto* nested = dynamic_cast<TPersistentObjectList*>(list_[i])) nested->FreeReadObjects();
  FreeAllAndClear();
}

void TPersistentObjectList::ReadItems(TVirtualReader& reader, const std::function<void(TObject*)>& event) {
  // Mirrors WriteToFiler: a version of 0, then a list of items each introduced by a class index, a
  // class name or a boolean.
  const int version = reader.ReadInteger();
  if (version != 0) RaiseArchiveVersionError(version);
  reader.ReadListBegin();
  std::vector<const TClassInfo*> classes;
  while (!reader.EndOfList()) {
    const TClassInfo* cls = nullptr;
    switch (reader.NextValue()) {
      case vaInt8:
      case vaInt16:
      case vaInt32: {
        const int index = reader.ReadInteger();
        // An index must name a class already read in this list.
        if (index < 0 || index >= static_cast<int>(classes.size())) RaiseBrokenArchive();
        cls = classes[index];
        break;
      }
      case vaString:
      case vaLString: {
        cls = &FindClass(reader.ReadString());
        // A named class must derive from TPersistentObject. It joins the table so that later
        // indices resolve as the writer assigned them.
        if (!cls->InheritsFrom(TPersistentObject::StaticClass())) RaiseBrokenArchive();
        classes.push_back(cls);
        break;
      }
      case vaFalse:
      case vaTrue:
        // A bare reference of an earlier run cannot be meaningful now.
        reader.ReadBoolean();
        reader.ReadInteger();
        // The nil placeholder keeps the positions of the following items as archived.
        Add(nullptr);
        continue;
      default:
        RaiseBrokenArchive();
    }
    // The static_cast relies on the InheritsFrom check made when the class was named. The object
    // stays owned by created until it is fully read, so an exception in ReadFromFiler frees it.
    std::unique_ptr<TObject> created(cls->Create(nullptr));
    auto* item = static_cast<TPersistentObject*>(created.get());
    if (event) event(item);
    item->ReadFromFiler(reader);
    Add(created.release());
  }
  reader.ReadListEnd();
}

}  // namespace kx
