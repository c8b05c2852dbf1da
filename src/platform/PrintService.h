#pragma once

// The printer behind a listing. Filled in by the printing subsystem.
class PrintService {
public:
    virtual ~PrintService() = default;
};
