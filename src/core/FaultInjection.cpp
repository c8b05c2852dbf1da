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
    if (Q_LIKELY(!f) || f->step_ != step || f->acting_)
        return false;
    ++f->reached_;
    if (f->reached_ <= f->passes_ || (f->failures_ >= 0 && f->failed_ >= f->failures_))
        return false;
    ++f->failed_;
    if (f->action_) {
        // What the action writes meets the file layer too, unharmed.
        f->acting_ = true;
        f->action_();
        f->acting_ = false;
        return false;
    }
    reason = f->reason_;
    if (shortWrite)
        *shortWrite = f->shortWrite_;
    return true;
}

}  // namespace VdbFile
