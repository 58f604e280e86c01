/*
 * Supplies the keys under which objects are registered and looked up in TDictionnaireExtensions. A
 * provider is added under one or several of these keys, and a user passes the key to Obtenir
 * together with the interface type to cast to. Nothing ties a key to its type except the matching
 * name, so the two must be chosen together. Each value must be unique, because registering a key
 * already in use throws EDoublonExtension.
 */
#pragma once
// GUIDs under which the program's services are published in the extension dictionary.
#include <QUuid>

namespace guids
{

inline const QUuid IInformationApplication{"{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}"};
// A key separate from IInformationApplication although the interface derives from it: the
// dictionary compares GUIDs and knows nothing of inheritance, so an object must be added under
// both to be found by both.
inline const QUuid IInformationApplicationZEB{"{C1A3E9B5-ABDF-45B2-AC73-C761B1C3C876}"};
inline const QUuid IGestionnaireInterlocuteurs{"{6AAF7AC2-78F7-4884-A0F7-A18F86661A73}"};
inline const QUuid IJournauxEvenements{"{1BDF5D05-4FA1-4F53-8A36-8E61D8EABA88}"};
inline const QUuid IPersistanceParametresApplicatif{"{82CD5F7D-0452-4735-A581-B3FB0563599B}"};
inline const QUuid IGestionSkin{"{963E875E-9014-4F46-8E76-BC030FBE1F9A}"};
inline const QUuid IInformationsConnexion{"{520D4B9E-8ED5-41BF-B4BA-B8D53FADC4E8}"};
inline const QUuid IStockageParametresConnexionServeur{"{BEC5A417-8DAE-4EAB-A8CE-B08970416D00}"};
inline const QUuid IMonsieurFiche{"{DA2A1438-2E27-402D-9781-EA0A61FE00FE}"};
inline const QUuid IGestionBaseUtilisateurs{"{56456DC1-F35D-45B6-9B82-E6DA9D29EDFE}"};
inline const QUuid IGestionNetBaseUtilisateurs{"{783C5CAB-2AAC-4BDD-9289-F35B5E566B7A}"};
inline const QUuid IGestionUtilisateurConnecte{"{67DCD5DF-C569-45F7-A1B5-102C96758BC6}"};
inline const QUuid IAdministrationAuthentification{"{2196820A-5081-4A81-9F2E-1947E16FDAC7}"};
inline const QUuid IPersonnalisationRelais{"{86A45887-A2C6-4BC6-966C-ABA4E040828A}"};
inline const QUuid IGestionCacheImages{"{61D38BE1-8361-4210-A72C-F5B20F6DD396}"};
inline const QUuid IModeCommit{"{1AA6C10B-46CB-48C3-9999-09DF1B9ED3DB}"};
inline const QUuid IServeur{"{4BB83311-72B8-4400-A065-56720087C40D}"};
inline const QUuid IAdministrationGestionPublication{"{810FB86A-5195-462A-8F3E-7A0B8B74D31B}"};
inline const QUuid IAdminParametresSecuriteClientServeur{"{099109C2-DB67-4269-B8E5-31B2164AEE5B}"};

} // namespace guids
