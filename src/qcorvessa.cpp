// SPDX-License-Identifier: BSD-3-Clause
// Manager core: the singleton, its lifetime and the members that moc leaves to the class.

#include "qcorvessa.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMutexLocker>
#include <QtCore/QTranslator>

#include <atomic>

QCorvessa *QCorvessa::m_self = nullptr;
QMutex QCorvessa::m_mutex;

namespace {

// The instance, read without the lock on self()'s fast path: a thread that sees the pointer
// also sees the finished constructor's writes. It is read and written atomically under the
// lock too, so that a thread finding another's instance there synchronizes with the store
// that published it whatever the lock's own implementation shows. m_self, part of the class's
// ABI, mirrors it.
std::atomic<QCorvessa *> published { nullptr };

} // namespace

QCorvessa *QCorvessa::self()
{
    if (QCorvessa *instance = published.load(std::memory_order_acquire))
        return instance;

    QMutexLocker locker(&m_mutex);
    QCorvessa *instance = published.load(std::memory_order_acquire);
    if (!instance) {
        instance = new QCorvessa(nullptr);
        m_self = instance;
        published.store(instance, std::memory_order_release);
    }
    return instance;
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
    if (published.load(std::memory_order_acquire) == this) {
        m_self = nullptr;
        published.store(nullptr, std::memory_order_release);
    }
}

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
