// SPDX-License-Identifier: BSD-3-Clause
// Read access to the manager's private state, for the tests and the fuzz harnesses.
#ifndef CORVESSA_PRIVATEACCESS_H
#define CORVESSA_PRIVATEACCESS_H

#include <qcorvessa.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMap>
#include <QtCore/QTranslator>

// An explicit instantiation may name private members; the friend function it defines hands the
// member pointer out. This is how the tests read the registry and the index directly.
template <typename Tag, typename Tag::type Member> struct PrivateAccess
{
    friend typename Tag::type privateMember(Tag) { return Member; }
};

#define CORVESSA_PRIVATE_MEMBER(TagName, Member, ...)                                              \
    struct TagName                                                                                 \
    {                                                                                              \
        using type = __VA_ARGS__;                                                                  \
        friend type privateMember(TagName);                                                        \
    };                                                                                             \
    template struct PrivateAccess<TagName, &QCorvessa::Member>;

CORVESSA_PRIVATE_MEMBER(TypeInfoMapTag, m_sTypeInfoMap, QMap<QString, tagLanTypeInfo *> *)
CORVESSA_PRIVATE_MEMBER(
    TranslatorMapTag, m_translatorMap, QMap<QString, QList<QTranslator *>> QCorvessa::*)
CORVESSA_PRIVATE_MEMBER(AllLoadedTag, m_bAllLoaded, bool QCorvessa::*)
CORVESSA_PRIVATE_MEMBER(LanguageMapTag, m_languageMap, QMap<QString, QString> QCorvessa::*)
CORVESSA_PRIVATE_MEMBER(GetLanByTypeTag, getLanByType, QString (QCorvessa::*)(LanguageType_E))

inline const QMap<QString, tagLanTypeInfo *> &typeInfoMap()
{
    return *privateMember(TypeInfoMapTag());
}

inline const QMap<QString, QList<QTranslator *>> &translatorMap(QCorvessa *lan)
{
    return lan->*privateMember(TranslatorMapTag());
}

// For the few tests that must take a key out of the registry, as no host can.
inline QMap<QString, QList<QTranslator *>> &mutableTranslatorMap(QCorvessa *lan)
{
    return lan->*privateMember(TranslatorMapTag());
}

// The language map is built by the first accepted switch; a test that changes the registry
// behind the manager's back clears it, so that the next switch builds it anew.
inline void forgetLanguageMap(QCorvessa *lan)
{
    (lan->*privateMember(LanguageMapTag())).clear();
}

// Deletes the registry's translators and the instance, so that the next self() starts afresh,
// as no host can: for the benchmarks and fuzzers that need a fresh instance in one process.
inline void discardInstance(QCorvessa *lan)
{
    for (const QList<QTranslator *> &translators : translatorMap(lan)) {
        for (QTranslator *translator : translators) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    delete lan;
}

inline bool allLoaded(QCorvessa *lan)
{
    return lan->*privateMember(AllLoadedTag());
}

inline QString lanByType(QCorvessa *lan, LanguageType_E type)
{
    return (lan->*privateMember(GetLanByTypeTag()))(type);
}

#endif // CORVESSA_PRIVATEACCESS_H
