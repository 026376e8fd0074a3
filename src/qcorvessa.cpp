// SPDX-License-Identifier: BSD-3-Clause
// Manager core: the singleton, its lifetime and the members that moc leaves to the class.

#include "qcorvessa.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMutexLocker>
#include <QtCore/QTranslator>

QCorvessa *QCorvessa::m_self = nullptr;
QMutex QCorvessa::m_mutex;

namespace {

// m_self is read without the lock on the fast path of self(), so every access is atomic: a
// thread that sees the pointer also sees the finished constructor's writes.
QCorvessa *loadInstance(QCorvessa *const *slot)
{
    return __atomic_load_n(slot, __ATOMIC_ACQUIRE);
}

void storeInstance(QCorvessa **slot, QCorvessa *value)
{
    __atomic_store_n(slot, value, __ATOMIC_RELEASE);
}

} // namespace

/*
 * Returns the process-wide instance, creating it on the first call. Safe to call from several
 * threads at once; exactly one instance is created. If the construction throws, the exception
 * reaches the caller and the next call tries again.
 */
QCorvessa *QCorvessa::self()
{
    if (QCorvessa *instance = loadInstance(&m_self))
        return instance;

    QMutexLocker locker(&m_mutex);
    // Atomic under the lock too: a thread that finds another's instance here synchronizes
    // with the store that published it, whatever the lock's own implementation shows.
    if (!loadInstance(&m_self))
        storeInstance(&m_self, new QCorvessa(nullptr));
    return loadInstance(&m_self);
}

QCorvessa::QCorvessa(QObject *parent)
    : QObject(parent)
    , m_bAllLoaded(false)
{
    // The built-in catalogue is installed only while the language table takes its display
    // names; the translator's destructor removes it again when the constructor returns.
    // The catalogue is part of the library; were it missing, the empty translator would
    // translate nothing and change nothing.
    QTranslator catalogue(nullptr);
    static_cast<void>(
        catalogue.load(QStringLiteral(":/qm/corvessa_zh_CN.qm"), QString(), QString(), QString()));
    QCoreApplication::installTranslator(&catalogue);
    initLan();
}

/*
 * The instance is meant to live until the process ends. A host that deletes it anyway must not
 * be handed the dangling pointer afterwards, so the next self() builds a new instance. The
 * translators of the registry are not deleted: they may still be installed on the application.
 */
QCorvessa::~QCorvessa()
{
    QMutexLocker locker(&m_mutex);
    if (loadInstance(&m_self) == this)
        storeInstance(&m_self, nullptr);
}

// Returns the translation of s in the context "QCorvessa".
QString QCorvessa::tr(const char *s, const char *c, int n)
{
    return staticMetaObject.tr(s, c, n);
}

#if QT_VERSION_MAJOR == 5
// Same as tr(); kept for hosts written against the Qt 4 API. Qt 6 has no trUtf8().
QString QCorvessa::trUtf8(const char *s, const char *c, int n)
{
    return staticMetaObject.tr(s, c, n);
}
#endif
