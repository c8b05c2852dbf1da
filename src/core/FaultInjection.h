// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace VdbFile {

// The steps of a write where a test can make the file layer fail.
enum class Step {
    Open,    // opening or creating the file (for a whole-file write: its temporary file)
    Write,   // writing the bytes
    Flush,   // flushing what was written (for a whole-file write: to the disk)
    Rename,  // committing a whole-file write by renaming the temporary file into place
};

// For tests: while one of these lives, the file layer fails at `step` with `reason` as the system's
// message, as if the system had failed there. Without one, each step costs one pointer test.
class FaultInjection {
public:
    FaultInjection(Step step, QString reason);
    ~FaultInjection();
    FaultInjection(const FaultInjection&) = delete;
    FaultInjection& operator=(const FaultInjection&) = delete;

    // Lets the first `n` arrivals at the step pass unharmed.
    FaultInjection& afterPasses(int n) {
        passes_ = n;
        return *this;
    }
    // Fails only `n` times, then lets the step pass again (by default it fails every time).
    FaultInjection& failures(int n) {
        failures_ = n;
        return *this;
    }
    // A failing write first writes this many of its bytes, as a short write does.
    FaultInjection& shortWrite(qint64 bytes) {
        shortWrite_ = bytes;
        return *this;
    }

    // How many times the step was reached, and how many of those failed.
    int reached() const { return reached_; }
    int failed() const { return failed_; }

    // Called by the file layer at each step: true, with the reason and the bytes a write still
    // writes, when this arrival is to fail.
    static bool strikes(Step step, QString& reason, qint64* shortWrite = nullptr);

private:
    Step step_;
    QString reason_;
    int passes_ = 0;
    int failures_ = -1;
    qint64 shortWrite_ = 0;
    int reached_ = 0;
    int failed_ = 0;
};

}  // namespace VdbFile
