// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FaultInjection.h"

#include <utility>

namespace VdbFile {

namespace {

FaultInjection* activeFault = nullptr;

}  // namespace

FaultInjection::FaultInjection(Step step, QString reason) : step_(step), reason_(std::move(reason)) {
    Q_ASSERT(!activeFault);
    activeFault = this;
}

FaultInjection::~FaultInjection() {
    activeFault = nullptr;
}

bool FaultInjection::strikes(Step step, QString& reason, qint64* shortWrite) {
    FaultInjection* f = activeFault;
    if (Q_LIKELY(!f) || f->step_ != step)
        return false;
    ++f->reached_;
    if (f->reached_ <= f->passes_ || (f->failures_ >= 0 && f->failed_ >= f->failures_))
        return false;
    ++f->failed_;
    reason = f->reason_;
    if (shortWrite)
        *shortWrite = f->shortWrite_;
    return true;
}

}  // namespace VdbFile
