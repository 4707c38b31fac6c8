// A transaction around writes that must stand or fall together, or around a row held from its fresh read to
// its write; a window that keeps one transaction open for its whole session has it joined instead.
#pragma once
#include "db/db.h"

class RecTransaction
{
  public:
    RecTransaction(int h, bool sessionOpen) : m_h(h), m_own(!sessionOpen) { m_ok = !m_own || db_begintran(h) == 0; }
    RecTransaction(const RecTransaction &) = delete;
    RecTransaction &operator=(const RecTransaction &) = delete;
    bool Began() const { return m_ok; }
    // Commits (success) or rolls back; 0 when it succeeded and was committed.
    int End(bool success)
    {
        if (m_own && m_ok)
            success = (success ? db_commit(m_h) : db_rollback(m_h)) == 0 && success;
        m_ok = false;
        return success ? 0 : -1;
    }
    ~RecTransaction()
    {
        if (m_own && m_ok)
            (void)db_rollback(m_h); // a failure shows its message; nothing more can be done here
    }

  private:
    int m_h;
    bool m_own, m_ok = false;
};

// The message of a value changed elsewhere (another desk, another window) since it was shown here, which
// refuses the value typed over it.
void RecTellChangedElsewhere(const char *codeTitle, const char *code, const char *field, const char *other,
                             const char *typed);
