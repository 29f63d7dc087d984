// The journal file behind an undo or redo pool: an int32 EndOffset (just
// past the last valid step, 4 when empty), then the steps, each a run of
// records: Action (1 byte: 0 undelete, 1 delete, 2 put the stored entity
// back), the layer name (int32 length + CP949 bytes), Recno (int32), and
// for Action 2 the entity's kind byte and record. The file lives in the
// private temporary folder and is opened only while a step is written,
// ended, freed or read.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TVyBaseLayer;
class TVyEntity;
class TVyFileStream;

// One step: where its records start and how many there are.
struct TVyJournalStep {
    int32_t Count = 0;
    uint8_t Kind = 0;
    int32_t Start = 4;
    bool RewindOnFree = true;
};

// One record read back from the journal.
struct TVyJournalRecord {
    uint8_t Action = 0;
    QString LayerName;
    int32_t Recno = 0;
    std::unique_ptr<TVyEntity> Entity;  // Action 2 only
};

class TVyJournal {
public:
    static constexpr int DefaultMaxSteps = 1000;

    // Creates the file in the private temporary folder (name prefix
    // "~UN" or "~RE") holding only EndOffset = 4.
    explicit TVyJournal(const QString &prefix);
    // Deletes the file.
    ~TVyJournal();
    TVyJournal(const TVyJournal &) = delete;
    TVyJournal &operator=(const TVyJournal &) = delete;

    // Opens a new step for writing (older steps beyond MaxSteps - 1 are
    // dropped first, so the pool never holds more than MaxSteps).
    void BeginStep(uint8_t kind);
    // Appends one record to the open step; nothing without one. For
    // Action 2 the layer's current entity is stored, and nothing is written
    // when the record has none.
    void Append(TVyBaseLayer &layer, int32_t recno, uint8_t action);
    // EndOffset := the end of the open step; nothing without one.
    void EndStep();
    bool HasOpenStep() const { return open_ != nullptr; }

    // The records of the newest step, read completely before anything is
    // applied; EVyStreamError for a damaged step.
    std::vector<TVyJournalRecord> ReadNewest();
    // Frees the newest step, rewinding EndOffset to its start.
    void FreeNewest();
    // Frees every step, newest first; with reset the file is made afresh.
    void Clear(bool reset);

    int StepCount() const { return int(steps_.size()); }
    const TVyJournalStep &Step(int i) const { return *steps_[size_t(i)]; }
    const QString &FileName() const { return fileName_; }
    int32_t EndOffset();
    int MaxSteps = DefaultMaxSteps;

private:
    void WriteEndOffset(int32_t value);
    void FreeStep(TVyJournalStep &step);

    QString fileName_;
    std::vector<std::unique_ptr<TVyJournalStep>> steps_;
    TVyJournalStep *open_ = nullptr;
    std::unique_ptr<TVyFileStream> stream_;
};
