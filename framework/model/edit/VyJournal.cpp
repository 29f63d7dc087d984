/*
 * Keeps an undo or redo journal in one temporary file whose first int32 is the end offset, with
 * the steps stored back to back after it. BeginStep ends any open step, trims the step list to
 * MaxSteps and opens a stream at the current end. Append writes records through that stream, and
 * EndStep stores the stream position as the new end. ReadNewest parses the newest step's bytes
 * between its Start and the stored end. FreeNewest rewinds the end to that Start, so the step
 * below becomes the newest and its records end exactly where the header now points.
 */
#include "framework/model/edit/VyJournal.h"

#include <QFile>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/system/VyTempFiles.h"

TVyJournal::TVyJournal(const QString &prefix) : fileName_(TempFileName(prefix))
{
    // An empty name from TempFileName means there is no file to journal into, so construction
    // fails instead of leaving an unusable journal.
    if (fileName_.isEmpty()) throw EVyFileError("Cannot create a temporary file");
    TVyFileStream f(fileName_, fmCreate);
    // An empty journal's end offset is 4, just past this header itself.
    f.WriteInt32(4);
}

TVyJournal::~TVyJournal()
{
    stream_.reset();
    steps_.clear();
    QFile::remove(fileName_);
}

int32_t TVyJournal::EndOffset()
{
    // EndOffset and WriteEndOffset open the file afresh on each call and touch only its first four
    // bytes.
    TVyFileStream f(fileName_, fmOpenRead);
    return f.ReadInt32();
}

void TVyJournal::WriteEndOffset(int32_t value)
{
    TVyFileStream f(fileName_, fmOpenReadWrite);
    f.WriteInt32(value);
}

void TVyJournal::BeginStep(uint8_t kind)
{
    EndStep();
    // Keep the configured depth: drop the oldest steps without rewinding
    // (their records stay in the file, unread).
    const size_t keep = MaxSteps > 1 ? size_t(MaxSteps - 1) : 0;
    // With MaxSteps 1000 and 1000 steps held, keep is 999, so the oldest step is erased and the
    // push below brings the count back to 1000; a MaxSteps of 1 or less keeps none of the earlier
    // steps.
    if (steps_.size() > keep) steps_.erase(steps_.begin(), steps_.end() - ptrdiff_t(keep));
    auto step = std::make_unique<TVyJournalStep>();
    step->Kind = kind;
    // The new step starts where the last ended step stopped, so bytes left beyond it by freed
    // steps are overwritten.
    step->Start = EndOffset();
    stream_ = std::make_unique<TVyFileStream>(fileName_, fmOpenReadWrite);
    stream_->Seek(step->Start, soFromBeginning);
    open_ = step.get();
    steps_.push_back(std::move(step));
}

void TVyJournal::Append(TVyBaseLayer &layer, int32_t recno, uint8_t action)
{
    // Records arriving while no step is open are dropped silently.
    if (!open_ || !stream_) return;
    std::unique_ptr<TVyEntity> entity;
    if (action == 2) {
        entity = layer.LoadEntityWithRecno(recno);
        if (!entity) return;
    }
    // The record is built in memory and written in one call, so the open step's count grows only
    // after its bytes are in the file.
    TVyMemoryStream record;
    record.WriteByte(action);
    WriteStrToStream(layer.Name(), record);
    record.WriteInt32(recno);
    if (entity) {
        record.WriteByte(uint8_t(entity->EntityID()));
        entity->SaveToStream(record);
    }
    stream_->WriteBuffer(record.Memory(), record.Size());
    ++open_->Count;
}

void TVyJournal::EndStep()
{
    if (!open_) return;
    // The position is taken before the step's stream is closed, and the header is then rewritten
    // through a separate stream.
    const int64_t end = stream_->Position();
    stream_.reset();
    open_ = nullptr;
    WriteEndOffset(int32_t(end));
}

void TVyJournal::FreeStep(TVyJournalStep &step)
{
    // Rewinding lets the next BeginStep reuse the freed step's bytes; steps erased by BeginStep's
    // trim never pass through here, so they leave the end offset unchanged.
    if (step.RewindOnFree) WriteEndOffset(step.Start);
}

std::vector<TVyJournalRecord> TVyJournal::ReadNewest()
{
    std::vector<TVyJournalRecord> records;
    if (steps_.empty()) return records;
    // Any open step is ended first so the header holds its end before the step is read.
    EndStep();
    const TVyJournalStep &step = *steps_.back();
    TVyFileStream f(fileName_, fmOpenRead);
    const int32_t end = f.ReadInt32();
    // A header or Start that does not fit throws before anything is read; for example, Start 50
    // with end 40, or an end past the file size.
    if (step.Start < 4 || end < step.Start || end > f.Size())
        throw EVyStreamError(SStreamReadError);
    f.Seek(step.Start, soFromBeginning);
    const QByteArray bytes = f.ReadBytes(end - step.Start);
    TVyMemoryStream in(bytes.constData(), bytes.size());
    // Exactly Count records are parsed from the step's bytes.
    for (int32_t i = 0; i < step.Count; ++i) {
        TVyJournalRecord r;
        r.Action = in.ReadByte();
        // Only actions 0, 1 and 2 are accepted.
        if (r.Action > 2) throw EVyStreamError(SStreamReadError);
        r.LayerName = ReadStrFromStream(in);
        r.Recno = in.ReadInt32();
        if (r.Action == 2) {
            const uint8_t kind = in.ReadByte();
            r.Entity = ReadEntityRecord(kind, in);
        }
        records.push_back(std::move(r));
    }
    return records;
}

void TVyJournal::FreeNewest()
{
    if (steps_.empty()) return;
    EndStep();
    FreeStep(*steps_.back());
    steps_.pop_back();
}

void TVyJournal::Clear(bool reset)
{
    // Freeing newest first means the last rewind leaves the end offset at the oldest step's start;
    // with reset the file is then rewritten with only the header.
    EndStep();
    while (!steps_.empty()) {
        FreeStep(*steps_.back());
        steps_.pop_back();
    }
    if (reset) {
        TVyFileStream f(fileName_, fmCreate);
        f.WriteInt32(4);
    }
}
