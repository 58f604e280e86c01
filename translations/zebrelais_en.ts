<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ressources</name>
    <message>
        <source>AideLigneDeCommande</source>
        <extracomment>Utilisation :&#xa;  zebrelais&#xa;      cherche le serveur principal par présence&#xa;  zebrelais &lt;adresse&gt; &lt;port&gt;&#xa;      se connecte au serveur principal donné&#xa;  zebrelais &lt;adresse&gt; &lt;port&gt; &lt;mot-de-passe&gt; -svc&#xa;      fonctionne comme le service système ; le mot de passe (forme imprimable) peut&#xa;      être lu dans un fichier (@fichier:&lt;chemin&gt;) ou l&apos;environnement (@env:&lt;variable&gt;)&#xa;  zebrelais -InstallerServiceNT -Identifiant &lt;id&gt; -Titre &lt;titre&gt; -Descriptif &lt;texte&gt;&#xa;            [-Groupe &lt;groupe&gt;] -NomApplication &lt;nom&gt; [&lt;adresse&gt; &lt;port&gt; [&lt;mot-de-passe&gt;]]&#xa;      installe le service système du relais&#xa;  zebrelais -DesinstallerServiceNT -Identifiant &lt;id&gt; -NomApplication &lt;nom&gt;&#xa;      supprime ce service&#xa;  zebrelais -DesinstallerServicesNTOrvane -Critere &lt;texte&gt;&#xa;      supprime les services Orvane dont le titre contient le texte&#xa;  zebrelais --niveau-journal &lt;niveau&gt; ...&#xa;      niveau du journal d&apos;exploitation sur la sortie d&apos;erreur :&#xa;      error, warning, notice (par défaut), info ou debug&#xa;  zebrelais --verifier-configuration&#xa;      vérifie le fichier de paramètres et signale ce qui ne sera pas utilisé tel quel&#xa;  zebrelais --etat&#xa;      affiche l&apos;état du relais en marche, ses clients et les adresses suspendues&#xa;  zebrelais --debloquer &lt;adresse&gt; | --debloquer-tout&#xa;      lève la suspension d&apos;une adresse, ou toutes&#xa;  zebrelais --deconnecter &lt;ident&gt;&#xa;      déconnecte un client du relais en marche&#xa;  zebrelais --help&#xa;      affiche cette aide&#xa;  zebrelais --version&#xa;      affiche la version&#xa;&#xa;Codes de sortie : 0 réussite, 1 échec de la commande, 2 ligne de commande invalide&#xa;(option inconnue, paramètre manquant, port ou adresse invalide).&#xa;Voir zebrelais(8).&#xa;</extracomment>
        <translation>Usage:&#xa;  zebrelais&#xa;      looks for the main server by presence&#xa;  zebrelais &lt;address&gt; &lt;port&gt;&#xa;      connects to the given main server&#xa;  zebrelais &lt;address&gt; &lt;port&gt; &lt;password&gt; -svc&#xa;      runs as the system service; the password (printable form) may be&#xa;      read from a file (@fichier:&lt;path&gt;) or the environment (@env:&lt;variable&gt;)&#xa;  zebrelais -InstallerServiceNT -Identifiant &lt;id&gt; -Titre &lt;title&gt; -Descriptif &lt;text&gt;&#xa;            [-Groupe &lt;group&gt;] -NomApplication &lt;name&gt; [&lt;address&gt; &lt;port&gt; [&lt;password&gt;]]&#xa;      installs the relay&apos;s system service&#xa;  zebrelais -DesinstallerServiceNT -Identifiant &lt;id&gt; -NomApplication &lt;name&gt;&#xa;      removes that service&#xa;  zebrelais -DesinstallerServicesNTOrvane -Critere &lt;text&gt;&#xa;      removes the Orvane services whose title contains the text&#xa;  zebrelais --niveau-journal &lt;level&gt; ...&#xa;      level of the operations log on standard error:&#xa;      error, warning, notice (default), info or debug&#xa;  zebrelais --verifier-configuration&#xa;      checks the parameters file and reports what will not be used as it stands&#xa;  zebrelais --etat&#xa;      shows the state of the running relay, its clients and the suspended addresses&#xa;  zebrelais --debloquer &lt;address&gt; | --debloquer-tout&#xa;      lifts the suspension of one address, or of all&#xa;  zebrelais --deconnecter &lt;ident&gt;&#xa;      disconnects a client from the running relay&#xa;  zebrelais --help&#xa;      shows this help&#xa;  zebrelais --version&#xa;      shows the version&#xa;&#xa;Exit codes: 0 success, 1 command failed, 2 invalid command line&#xa;(unknown option, missing parameter, invalid port or address).&#xa;See zebrelais(8).&#xa;</translation>
    </message>
    <message>
        <source>ApplicationNonInitialisee</source>
        <extracomment>Orvane : Application non initialisée</extracomment>
        <translation>Orvane: Application not initialised</translation>
    </message>
    <message>
        <source>ArticleInexistant</source>
        <extracomment>Article inexistant %s</extracomment>
        <translation>Nonexistent record %s</translation>
    </message>
    <message>
        <source>ArticleNumero</source>
        <extracomment>%s - Numero = %d</extracomment>
        <translation>%s - Number = %d</translation>
    </message>
    <message>
        <source>BaseUtilisateursIndisponible</source>
        <extracomment>Base des utilisateurs non disponible</extracomment>
        <translation>Users database not available</translation>
    </message>
    <message>
        <source>CC_ServeurLocal</source>
        <extracomment>Serveur local</extracomment>
        <translation>Local server</translation>
    </message>
    <message>
        <source>CT_LeveeParAdministrateur</source>
        <extracomment>Levée par l&apos;administrateur</extracomment>
        <translation>Lifted by the administrator</translation>
    </message>
    <message>
        <source>CommandeSystemctlEchouee</source>
        <extracomment>La commande &quot;systemctl %1&quot; a échoué : %2</extracomment>
        <translation>The command &quot;systemctl %1&quot; failed: %2</translation>
    </message>
    <message>
        <source>CompteServiceAbsent</source>
        <extracomment>Le compte système &quot;%1&quot; n&apos;existe pas : installez le paquet zebrelais, ou créez ce compte (adduser --system --group %1).</extracomment>
        <translation>The system account &quot;%1&quot; does not exist: install the zebrelais package, or create this account (adduser --system --group %1).</translation>
    </message>
    <message>
        <source>CopyrightZEB</source>
        <extracomment>Copyright © 2011-2026 Orvane</extracomment>
        <translation>Copyright © 2011-2026 Orvane</translation>
    </message>
    <message>
        <source>CreationDossierImpossible</source>
        <extracomment>Impossible de créer le dossier &quot;%1&quot; : %2</extracomment>
        <translation>Cannot create the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>CreationImpossible</source>
        <extracomment>Création impossible dans la table %s</extracomment>
        <translation>Cannot create in table %s</translation>
    </message>
    <message>
        <source>DecalageNombreArticles</source>
        <extracomment>décalage entre nombre d&apos;articles</extracomment>
        <translation>mismatch in the number of records</translation>
    </message>
    <message>
        <source>DecalageTable</source>
        <extracomment>décalage</extracomment>
        <translation>mismatch</translation>
    </message>
    <message>
        <source>DossierUnitesInaccessible</source>
        <extracomment>Le dossier des services &quot;%1&quot; n&apos;existe pas ou n&apos;est pas accessible en écriture.</extracomment>
        <translation>The services folder &quot;%1&quot; does not exist or is not writable.</translation>
    </message>
    <message>
        <source>EC_APropos</source>
        <extracomment>A propos</extracomment>
        <translation>About</translation>
    </message>
    <message>
        <source>EC_AccesSuspendu</source>
        <extracomment>Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre accès à la base est momentanément suspendu.</extracomment>
        <translation>You have exceeded the number of failed logins allowed. Your access to the database is temporarily suspended.</translation>
    </message>
    <message>
        <source>EC_AccesSuspenduTitre</source>
        <extracomment>Accès à la base suspendu !</extracomment>
        <translation>Access to the database suspended!</translation>
    </message>
    <message>
        <source>EC_ActiverClient</source>
        <extracomment>Activer le client</extracomment>
        <translation>Enable the client</translation>
    </message>
    <message>
        <source>EC_ActiverMiseAJour</source>
        <extracomment>Activer la mise à jour automatique</extracomment>
        <translation>Enable automatic update</translation>
    </message>
    <message>
        <source>EC_AdresseInvalideOuPresente</source>
        <extracomment>L&apos;adresse IP saisie est soit invalide, soit déjà dans la liste pour un même port TCP !</extracomment>
        <translation>The IP address entered is either invalid or already in the list for the same TCP port!</translation>
    </message>
    <message>
        <source>EC_AdresseIpOuDomaine</source>
        <extracomment>Adresse IP ou domaine</extracomment>
        <translation>IP address or domain</translation>
    </message>
    <message>
        <source>EC_AdresseIpOuNomDomaine</source>
        <extracomment>Adresse IP ou nom de domaine</extracomment>
        <translation>IP address or domain name</translation>
    </message>
    <message>
        <source>EC_AucunServeurConnexion</source>
        <extracomment>Aucun serveur sélectionné!</extracomment>
        <translation>No server selected!</translation>
    </message>
    <message>
        <source>EC_AucunServeurRaccourci</source>
        <extracomment>Aucun serveur sélectionné !</extracomment>
        <translation>No server selected!</translation>
    </message>
    <message>
        <source>EC_BureauIntrouvable</source>
        <extracomment>Impossible de trouver le dossier du bureau : aucun raccourci n&apos;a été créé.</extracomment>
        <translation>Cannot find the desktop folder: no shortcut was created.</translation>
    </message>
    <message>
        <source>EC_Commentaire</source>
        <extracomment>Coordonnées des serveurs auxquels vous souhaitez vous connecter</extracomment>
        <translation>Details of the servers you want to connect to</translation>
    </message>
    <message>
        <source>EC_ConnexionBase</source>
        <extracomment>Connexion à la base %s</extracomment>
        <translation>Connecting to database %s</translation>
    </message>
    <message>
        <source>EC_ConnexionServeur</source>
        <extracomment>Connexion au serveur %s</extracomment>
        <translation>Connecting to server %s</translation>
    </message>
    <message>
        <source>EC_CreerRaccourci</source>
        <extracomment>Créer un raccourci</extracomment>
        <translation>Create a shortcut</translation>
    </message>
    <message>
        <source>EC_DesactiverClient</source>
        <extracomment>Désactiver le client</extracomment>
        <translation>Disable the client</translation>
    </message>
    <message>
        <source>EC_DesactiverMiseAJour</source>
        <extracomment>Désactiver la mise à jour automatique</extracomment>
        <translation>Disable automatic update</translation>
    </message>
    <message>
        <source>EC_Description</source>
        <extracomment>Description</extracomment>
        <translation>Description</translation>
    </message>
    <message>
        <source>EC_DescriptionRaccourci</source>
        <extracomment>Connexion à ZEB Serveur sur le poste &quot;%s&quot;</extracomment>
        <translation>Connection to ZEB Server on computer &quot;%s&quot;</translation>
    </message>
    <message>
        <source>EC_DesignationServeur</source>
        <extracomment>Désignation du serveur</extracomment>
        <translation>Server name</translation>
    </message>
    <message>
        <source>EC_DeuxiemeEtablissement</source>
        <extracomment>Deuxième établissement</extracomment>
        <translation>Second school</translation>
    </message>
    <message>
        <source>EC_Fermer</source>
        <extracomment>Fermer</extracomment>
        <translation>Close</translation>
    </message>
    <message>
        <source>EC_MenuAide</source>
        <extracomment>?</extracomment>
        <translation>?</translation>
    </message>
    <message>
        <source>EC_MenuConnexion</source>
        <extracomment>&amp;Connexion</extracomment>
        <translation>&amp;Connection</translation>
    </message>
    <message>
        <source>EC_ModifierParametres</source>
        <extracomment>Modifier les paramètres de connexion</extracomment>
        <translation>Change the connection settings</translation>
    </message>
    <message>
        <source>EC_NomBase</source>
        <extracomment>Nom de la base</extracomment>
        <translation>Database name</translation>
    </message>
    <message>
        <source>EC_Nouveau</source>
        <extracomment>Nouveau</extracomment>
        <translation>New</translation>
    </message>
    <message>
        <source>EC_NouveauLong</source>
        <extracomment>Saisie d&apos;un nouveau serveur ZEB</extracomment>
        <translation>Enter a new ZEB server</translation>
    </message>
    <message>
        <source>EC_OngletParamConnexion</source>
        <extracomment>Paramètres de connexion</extracomment>
        <translation>Connection settings</translation>
    </message>
    <message>
        <source>EC_Patienter</source>
        <extracomment>Veuillez patienter avant de vous reconnecter.</extracomment>
        <translation>Please wait before logging in again.</translation>
    </message>
    <message>
        <source>EC_PortInvalide</source>
        <extracomment>%d n&apos;est pas un numéro de port valide.</extracomment>
        <translation>%d is not a valid port number.</translation>
    </message>
    <message>
        <source>EC_PortReserve</source>
        <extracomment>%d est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec d&apos;autres applications.</extracomment>
        <translation>%d is a reserved TCP port number. It may cause compatibility problems with other applications.</translation>
    </message>
    <message>
        <source>EC_PortTcp</source>
        <extracomment>Port TCP</extracomment>
        <translation>TCP port</translation>
    </message>
    <message>
        <source>EC_Poste</source>
        <extracomment>Poste</extracomment>
        <translation>Computer</translation>
    </message>
    <message>
        <source>EC_PosteEtPort</source>
        <extracomment>%s : %d</extracomment>
        <translation>%s : %d</translation>
    </message>
    <message>
        <source>EC_PremierEtablissement</source>
        <extracomment>Premier établissement</extracomment>
        <translation>First school</translation>
    </message>
    <message>
        <source>EC_Quitter</source>
        <extracomment>Quitter</extracomment>
        <translation>Quit</translation>
    </message>
    <message>
        <source>EC_RaccourciCree</source>
        <extracomment>Raccourci créé !</extracomment>
        <translation>Shortcut created!</translation>
    </message>
    <message>
        <source>EC_RaccourciExiste</source>
        <extracomment>Le raccourci existe déjà !</extracomment>
        <translation>The shortcut already exists!</translation>
    </message>
    <message>
        <source>EC_RaccourciImpossible</source>
        <extracomment>Impossible de créer le raccourci!</extracomment>
        <translation>Cannot create the shortcut!</translation>
    </message>
    <message>
        <source>EC_ReinitialiserPortUdp</source>
        <extracomment>Réinitialiser le port UDP</extracomment>
        <translation>Reset the UDP port</translation>
    </message>
    <message>
        <source>EC_SeConnecter</source>
        <extracomment>Se connecter</extracomment>
        <translation>Connect</translation>
    </message>
    <message>
        <source>EC_ServeurIndetermine</source>
        <extracomment>Serveur indéterminé ...</extracomment>
        <translation>Unknown server ...</translation>
    </message>
    <message>
        <source>EC_ServeursIp</source>
        <extracomment>Serveurs accessibles par adresse IP ou nom de domaine</extracomment>
        <translation>Servers reachable by IP address or domain name</translation>
    </message>
    <message>
        <source>EC_ServeursUdp</source>
        <extracomment>Serveurs du réseau accessibles au n° de port</extracomment>
        <translation>Servers of the network reachable on port number</translation>
    </message>
    <message>
        <source>EC_ServiceIntrouvable</source>
        <extracomment>Impossible de trouver le service %s. Vérifier l&apos;orthographe ou définir le service.</extracomment>
        <translation>Cannot find the service %s. Check the spelling or define the service.</translation>
    </message>
    <message>
        <source>EC_TitreRelais</source>
        <extracomment>Relais ZEB</extracomment>
        <translation>ZEB Relay</translation>
    </message>
    <message>
        <source>EC_Version</source>
        <extracomment>Version</extracomment>
        <translation>Version</translation>
    </message>
    <message>
        <source>EC_VersionProgramme</source>
        <extracomment>Version %s</extracomment>
        <translation>Version %s</translation>
    </message>
    <message>
        <source>EC_VueDansEtab</source>
        <extracomment>Dans l&apos;établissement</extracomment>
        <translation>Inside the school</translation>
    </message>
    <message>
        <source>EC_VueHorsEtab</source>
        <extracomment>Hors établissement</extracomment>
        <translation>Outside the school</translation>
    </message>
    <message>
        <source>ErreurBaseDeDonnees</source>
        <extracomment>Erreur Base de données</extracomment>
        <translation>Database error</translation>
    </message>
    <message>
        <source>ErreurConversionDeserialisation</source>
        <extracomment>Erreur conversion déserialisation %s</extracomment>
        <translation>Deserialisation conversion error %s</translation>
    </message>
    <message>
        <source>ErreurConversionSerialisation</source>
        <extracomment>Erreur conversion sérialisation %s</extracomment>
        <translation>Serialisation conversion error %s</translation>
    </message>
    <message>
        <source>ErreurEcritureFlux</source>
        <extracomment>Erreur d&apos;écriture dans le flux</extracomment>
        <translation>Error writing to the stream</translation>
    </message>
    <message>
        <source>ErreurLectureFlux</source>
        <extracomment>Erreur de lecture du flux</extracomment>
        <translation>Error reading the stream</translation>
    </message>
    <message>
        <source>ErreurReseauPerteConnexion</source>
        <extracomment>Erreur réseau : probablement dûe à une perte de connexion</extracomment>
        <translation>Network error: probably due to a lost connection</translation>
    </message>
    <message>
        <source>EtatService0</source>
        <extracomment>Le service %1 a été supprimé, il n&apos;est plus enregistré comme service Windows ...</extracomment>
        <translation>The service %1 has been removed, it is no longer registered as a Windows service ...</translation>
    </message>
    <message>
        <source>EtatService1</source>
        <extracomment>Le service %1 est arrêté, vous devez fermer le gestionnaire des services Windows et recommencer l&apos;opération ou redémarrer Windows.</extracomment>
        <translation>The service %1 is stopped, you must close the Windows services manager and retry the operation or restart Windows.</translation>
    </message>
    <message>
        <source>EtatService2</source>
        <extracomment>Le service %1 est en cours de démarrage ...</extracomment>
        <translation>The service %1 is starting ...</translation>
    </message>
    <message>
        <source>EtatService3</source>
        <extracomment>Le service %1 est en cours d&apos;arrêt ...</extracomment>
        <translation>The service %1 is stopping ...</translation>
    </message>
    <message>
        <source>EtatService4</source>
        <extracomment>Le service %1 est lancé ...</extracomment>
        <translation>The service %1 is running ...</translation>
    </message>
    <message>
        <source>EtatService5</source>
        <extracomment>Le service %1 est en cours de redémarrage ...</extracomment>
        <translation>The service %1 is restarting ...</translation>
    </message>
    <message>
        <source>EtatService6</source>
        <extracomment>Le service %1 va être suspendu ...</extracomment>
        <translation>The service %1 is about to be paused ...</translation>
    </message>
    <message>
        <source>EtatService7</source>
        <extracomment>Le service %1 est suspendu ...</extracomment>
        <translation>The service %1 is paused ...</translation>
    </message>
    <message>
        <source>ExecutionDistanteInterdite</source>
        <extracomment>Exécution à distance interdite!</extracomment>
        <translation>Remote execution forbidden!</translation>
    </message>
    <message>
        <source>ExecutionDistanteMessage</source>
        <extracomment>Cette application ne peut pas être exécutée à partir d&apos;un poste distant.</extracomment>
        <translation>This application cannot be run from a remote computer.</translation>
    </message>
    <message>
        <source>FE_APropos</source>
        <extracomment>A propos...</extracomment>
        <translation>About...</translation>
    </message>
    <message>
        <source>FE_ActiverServeur</source>
        <extracomment>Activer le serveur</extracomment>
        <translation>Enable the server</translation>
    </message>
    <message>
        <source>FE_Aide</source>
        <extracomment>?</extracomment>
        <translation>?</translation>
    </message>
    <message>
        <source>FE_ArreterRelais</source>
        <extracomment>Arrêter le Relais</extracomment>
        <translation>Stop the Relay</translation>
    </message>
    <message>
        <source>FE_Base</source>
        <extracomment>Base</extracomment>
        <translation>Database</translation>
    </message>
    <message>
        <source>FE_BasePublieeInternet</source>
        <extracomment>La base est publiée sur Internet avec QUARIMO.net.</extracomment>
        <translation>The database is published on the Internet with QUARIMO.net.</translation>
    </message>
    <message>
        <source>FE_CommandeHorsService</source>
        <extracomment>Cette commande nécessite que %1 ne soit pas démarré en tant que service Windows. Lancez %1 à partir du menu Démarrer &gt; Programmes &gt; ... et réactivez la commande.</extracomment>
        <translation>This command requires %1 not to be started as a Windows service. Start %1 from the Start menu &gt; Programs &gt; ... and run the command again.</translation>
    </message>
    <message>
        <source>FE_ConfirmerArret</source>
        <extracomment>Confirmez-vous l&apos;arrêt du serveur ?</extracomment>
        <translation>Do you confirm stopping the server?</translation>
    </message>
    <message>
        <source>FE_CreerService</source>
        <extracomment>Créer le service Windows associé</extracomment>
        <translation>Create the associated Windows service</translation>
    </message>
    <message>
        <source>FE_Fichier</source>
        <extracomment>&amp;Fichier</extracomment>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>FE_MettreEnService</source>
        <extracomment>Mettre en service</extracomment>
        <translation>Start service</translation>
    </message>
    <message>
        <source>FE_ParametresConnexion</source>
        <extracomment>Paramètres de connexion</extracomment>
        <translation>Connection settings</translation>
    </message>
    <message>
        <source>FE_ParametresSecurite</source>
        <extracomment>Paramètres de sécurité</extracomment>
        <translation>Security settings</translation>
    </message>
    <message>
        <source>FE_Quitter</source>
        <extracomment>&amp;Quitter</extracomment>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>FE_QuitterRelais</source>
        <extracomment>Voulez-vous vraiment quitter le relais ?</extracomment>
        <translation>Do you really want to quit the relay?</translation>
    </message>
    <message>
        <source>FE_RelaisArrete</source>
        <extracomment>Relais arrêté</extracomment>
        <translation>Relay stopped</translation>
    </message>
    <message>
        <source>FE_RelaisEnService</source>
        <extracomment>Relais en service</extracomment>
        <translation>Relay in service</translation>
    </message>
    <message>
        <source>FE_ServeursNetConnectes</source>
        <extracomment>serveurs .Net sont connectés</extracomment>
        <translation>.Net servers are connected</translation>
    </message>
    <message>
        <source>FE_SupprimerService</source>
        <extracomment>Supprimer le service Windows associé</extracomment>
        <translation>Remove the associated Windows service</translation>
    </message>
    <message>
        <source>FE_TitreRelais</source>
        <extracomment>QUARIMO Relais</extracomment>
        <translation>QUARIMO Relay</translation>
    </message>
    <message>
        <source>FE_UnUtilisateurConnecte</source>
        <extracomment>Un utilisateur est connecté</extracomment>
        <translation>One user is connected</translation>
    </message>
    <message>
        <source>FE_UtilisateursConnectes</source>
        <extracomment>Utilisateurs connectés</extracomment>
        <translation>Connected users</translation>
    </message>
    <message>
        <source>FE_UtilisateursSontConnectes</source>
        <extracomment>utilisateurs sont connectés</extracomment>
        <translation>users are connected</translation>
    </message>
    <message>
        <source>JE_ActiverJavascript</source>
        <extracomment>Pour afficher le journal d&apos;évènements vous devez activer le Javascript.</extracomment>
        <translation>To display the event log you must enable JavaScript.</translation>
    </message>
    <message>
        <source>JE_Anomalie</source>
        <extracomment>Anomalie</extracomment>
        <translation>Anomaly</translation>
    </message>
    <message>
        <source>JE_Avertissement</source>
        <extracomment>Avertissement</extracomment>
        <translation>Warning</translation>
    </message>
    <message>
        <source>JE_Base</source>
        <extracomment>Base</extracomment>
        <translation>Database</translation>
    </message>
    <message>
        <source>JE_ChoisissezLesFiltres</source>
        <extracomment>Choisissez les filtres à appliquer sur les évènements du journal :</extracomment>
        <translation>Choose the filters to apply to the events of the log:</translation>
    </message>
    <message>
        <source>JE_EchecSecurite</source>
        <extracomment>EchecSecurite</extracomment>
        <translation>SecurityFailure</translation>
    </message>
    <message>
        <source>JE_Informations</source>
        <extracomment>Informations</extracomment>
        <translation>Information</translation>
    </message>
    <message>
        <source>JE_JournalInaccessible</source>
        <extracomment>Impossible d&apos;écrire dans le journal d&apos;évènements &quot;%s&quot; : %s. Les évènements suivants n&apos;y seront pas enregistrés tant qu&apos;il restera inaccessible.</extracomment>
        <translation>Cannot write to the event log &quot;%s&quot;: %s. The following events will not be recorded there while it stays inaccessible.</translation>
    </message>
    <message>
        <source>JE_ListeDesEvenements</source>
        <extracomment>Liste des évènements correspondants aux filtres appliqués :</extracomment>
        <translation>List of the events matching the filters applied:</translation>
    </message>
    <message>
        <source>JE_SauvegardeDansLeFichier</source>
        <extracomment>Sauvegarde dans le fichier : </extracomment>
        <translation>Saved in the file: </translation>
    </message>
    <message>
        <source>JE_Securite</source>
        <extracomment>Sécurité</extracomment>
        <translation>Security</translation>
    </message>
    <message>
        <source>JE_SuccesSecurite</source>
        <extracomment>SuccesSecurite</extracomment>
        <translation>SecuritySuccess</translation>
    </message>
    <message>
        <source>JE_TailleMaximaleAtteinte</source>
        <extracomment>Taille maximale atteinte</extracomment>
        <translation>Maximum size reached</translation>
    </message>
    <message>
        <source>LC_AdresseInvalide</source>
        <extracomment>Adresse du serveur principal invalide : « %s »</extracomment>
        <translation>Invalid main server address: &quot;%s&quot;</translation>
    </message>
    <message>
        <source>LC_IdentInvalide</source>
        <extracomment>Identifiant de connexion invalide : « %s »</extracomment>
        <translation>Invalid connection identifier: &quot;%s&quot;</translation>
    </message>
    <message>
        <source>LC_NiveauJournalInconnu</source>
        <extracomment>Niveau de journal inconnu : « %s » (error, warning, notice, info ou debug)</extracomment>
        <translation>Unknown log level: &quot;%s&quot; (error, warning, notice, info or debug)</translation>
    </message>
    <message>
        <source>LC_OptionInconnue</source>
        <extracomment>Option inconnue : %s (voir zebrelais --help)</extracomment>
        <translation>Unknown option: %s (see zebrelais --help)</translation>
    </message>
    <message>
        <source>LC_ParametresInattendus</source>
        <extracomment>Paramètres inattendus : %s (voir zebrelais --help)</extracomment>
        <translation>Unexpected parameters: %s (see zebrelais --help)</translation>
    </message>
    <message>
        <source>LC_PortInvalide</source>
        <extracomment>Port invalide : « %s » (un nombre de 1 à 65535 est attendu)</extracomment>
        <translation>Invalid port: &quot;%s&quot; (a number from 1 to 65535 is expected)</translation>
    </message>
    <message>
        <source>ListeProxiesNonRecensee</source>
        <extracomment>Liste proxies non recensée %s</extracomment>
        <translation>Proxy list not registered %s</translation>
    </message>
    <message>
        <source>MA_AideAssistance</source>
        <extracomment> La mise à jour est toujours possible à partir de la commande &quot;Assistance &gt; Mettre à jour&quot;.</extracomment>
        <translation> The update is always possible from the command &quot;Support &gt; Update&quot;.</translation>
    </message>
    <message>
        <source>MA_AlerteLancement</source>
        <extracomment>Me prévenir des mises à jour disponibles lors du lancement du logiciel</extracomment>
        <translation>Tell me about available updates when the software starts</translation>
    </message>
    <message>
        <source>MA_Annuler</source>
        <extracomment>Annuler</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>MA_ClePubliqueInvalide</source>
        <extracomment>La clé publique de vérification des mises à jour n&apos;est pas lisible : le fichier a été supprimé sans être exécuté.</extracomment>
        <translation>The public key that checks the updates cannot be read: the file was deleted without being run.</translation>
    </message>
    <message>
        <source>MA_ControleVersion</source>
        <extracomment>Probleme de contrôle de version avant Mise à Jour du logiciel</extracomment>
        <translation>Version check problem before the software update</translation>
    </message>
    <message>
        <source>MA_DemandeNonCreee</source>
        <extracomment>La demande xml au service web n&apos; pas été créée. </extracomment>
        <translation>The xml request to the web service was not created. </translation>
    </message>
    <message>
        <source>MA_DisponibleDepuis</source>
        <extracomment>Une nouvelle mise à jour est disponible depuis le </extracomment>
        <translation>A new update has been available since </translation>
    </message>
    <message>
        <source>MA_DossierTemporaire</source>
        <extracomment>Impossible d&apos;acceder au dossier temporaire du système</extracomment>
        <translation>Cannot access the system&apos;s temporary folder</translation>
    </message>
    <message>
        <source>MA_EchecInstallation</source>
        <extracomment>Une erreur est survenue lors de l&apos;installation de la nouvelle version du logiciel.</extracomment>
        <translation>An error occurred while installing the new version of the software.</translation>
    </message>
    <message>
        <source>MA_EchecTelechargement</source>
        <extracomment>Une erreur est survenue lors du téléchargement de la nouvelle version du logiciel.</extracomment>
        <translation>An error occurred while downloading the new version of the software.</translation>
    </message>
    <message>
        <source>MA_ErreurMiseAJour</source>
        <extracomment>Une erreur est survenue pendant la mise à jour du logiciel.</extracomment>
        <translation>An error occurred during the software update.</translation>
    </message>
    <message>
        <source>MA_Fermer</source>
        <extracomment>Fermer</extracomment>
        <translation>Close</translation>
    </message>
    <message>
        <source>MA_FichierGuid</source>
        <extracomment>Impossible de créer le fichier GUID d&apos;installation</extracomment>
        <translation>Cannot create the installation GUID file</translation>
    </message>
    <message>
        <source>MA_Installer</source>
        <extracomment>Installer la mise à jour</extracomment>
        <translation>Install the update</translation>
    </message>
    <message>
        <source>MA_LienAmeliorations</source>
        <extracomment>Voir les améliorations apportées par cette mise à jour</extracomment>
        <translation>See the improvements brought by this update</translation>
    </message>
    <message>
        <source>MA_MessageServeur</source>
        <extracomment>Message du serveur : </extracomment>
        <translation>Message from the server: </translation>
    </message>
    <message>
        <source>MA_NouvelleVersion</source>
        <extracomment>Nouvelle mise à jour disponible : </extracomment>
        <translation>New update available: </translation>
    </message>
    <message>
        <source>MA_ReponseInvalide</source>
        <extracomment>La réponse xml n&apos;est pas valide. </extracomment>
        <translation>The xml answer is not valid. </translation>
    </message>
    <message>
        <source>MA_ServeurInaccessible</source>
        <extracomment>Accès au serveur de mise à jour impossible!</extracomment>
        <translation>Cannot reach the update server!</translation>
    </message>
    <message>
        <source>MA_ServiceInjoignable</source>
        <extracomment>Le service de mise à jour « %1 » n&apos;a pas pu être joint.</extracomment>
        <translation>The update service &quot;%1&quot; could not be reached.</translation>
    </message>
    <message>
        <source>MA_SignatureIntrouvable</source>
        <extracomment>La signature de la mise à jour n&apos;a pas pu être téléchargée : le fichier a été supprimé sans être exécuté.</extracomment>
        <translation>The signature of the update could not be downloaded: the file was deleted without being run.</translation>
    </message>
    <message>
        <source>MA_SignatureInvalide</source>
        <extracomment>La signature de la mise à jour téléchargée n&apos;est pas valide : le fichier a été supprimé sans être exécuté.</extracomment>
        <translation>The signature of the downloaded update is not valid: the file was deleted without being run.</translation>
    </message>
    <message>
        <source>MA_SiteEditeur</source>
        <extracomment> sur le site internet d&apos;Orvane.</extracomment>
        <translation> on Orvane&apos;s website.</translation>
    </message>
    <message>
        <source>MA_TelechargementEnCours</source>
        <extracomment>Téléchargement de la mise à jour</extracomment>
        <translation>Downloading the update</translation>
    </message>
    <message>
        <source>MA_TelechargementTermine</source>
        <extracomment>Téléchargement terminé.</extracomment>
        <translation>Download complete.</translation>
    </message>
    <message>
        <source>MA_Telecharger</source>
        <extracomment>Télécharger la mise à jour</extracomment>
        <translation>Download the update</translation>
    </message>
    <message>
        <source>MA_TitreFiche</source>
        <extracomment>Mise à jour automatique</extracomment>
        <translation>Automatic update</translation>
    </message>
    <message>
        <source>MA_VerificationImpossible</source>
        <extracomment>La mise à jour ne peut pas être vérifiée : aucune clé publique de vérification n&apos;est installée et l&apos;adresse de la mise à jour n&apos;est pas sécurisée (https). Rien n&apos;a été téléchargé.</extracomment>
        <translation>The update cannot be verified: no public verification key is installed and the update address is not secure (https). Nothing was downloaded.</translation>
    </message>
    <message>
        <source>MA_VersionIncomplete</source>
        <extracomment>La version demandée ne comporte pas quatre nombres : %1</extracomment>
        <translation>The requested version does not have four numbers: %1</translation>
    </message>
    <message>
        <source>MA_VersionNonProduite</source>
        <extracomment>Vous executez une version qui n&apos;a pas été produite !</extracomment>
        <translation>You are running a version that was not released!</translation>
    </message>
    <message>
        <source>MDP_Annuler</source>
        <extracomment>Annuler</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>MDP_Identifiant</source>
        <extracomment>Identifiant de connexion</extracomment>
        <translation>Login</translation>
    </message>
    <message>
        <source>MDP_MotDePasse</source>
        <extracomment>Mot de passe</extracomment>
        <translation>Password</translation>
    </message>
    <message>
        <source>MDP_Titre</source>
        <extracomment>Connexion</extracomment>
        <translation>Connection</translation>
    </message>
    <message>
        <source>MDP_Valider</source>
        <extracomment>Valider</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>MetaInfoManquante</source>
        <extracomment>Les méta-informations de nom &quot;%s&quot; sont incomplètes ou manquantes.</extracomment>
        <translation>The meta-information named &quot;%s&quot; is incomplete or missing.</translation>
    </message>
    <message>
        <source>ModificationImpossible</source>
        <extracomment>Modification impossible dans la table %s - Numero = %d</extracomment>
        <translation>Cannot modify in table %s - Number = %d</translation>
    </message>
    <message>
        <source>ObjetPasOrdreReseau</source>
        <extracomment>L&apos;objet de classe %s n&apos;est pas un TOrdreReseau</extracomment>
        <translation>The object of class %s is not a TOrdreReseau</translation>
    </message>
    <message>
        <source>OrdreSansInterlocuteur</source>
        <extracomment>L&apos;ordre %s n&apos;a pas d&apos;interlocuteur</extracomment>
        <translation>The order %s has no interlocutor</translation>
    </message>
    <message>
        <source>PC_AdresseIP</source>
        <extracomment>Adresse IP :</extracomment>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>PC_AdressesConnectees</source>
        <extracomment>Adresses IP connectées</extracomment>
        <translation>Connected IP addresses</translation>
    </message>
    <message>
        <source>PC_AdressesIP</source>
        <extracomment>Adresses IP :</extracomment>
        <translation>IP addresses:</translation>
    </message>
    <message>
        <source>PC_AideEtat</source>
        <extracomment>S : Machine dont l&apos;adresse IP est suspendue, elle n&apos;a momentanément pas accès au serveur</extracomment>
        <translation>S: Computer whose IP address is suspended, it temporarily has no access to the server</translation>
    </message>
    <message>
        <source>PC_AideIP</source>
        <extracomment>Adresse IP</extracomment>
        <translation>IP address</translation>
    </message>
    <message>
        <source>PC_AideNbSuspensions</source>
        <extracomment>Nombre de suspensions</extracomment>
        <translation>Number of suspensions</translation>
    </message>
    <message>
        <source>PC_ArretNecessaire</source>
        <extracomment>La modification des paramètres de connexion nécessite l&apos;arrêt du relais.</extracomment>
        <translation>Changing the connection settings requires stopping the relay.</translation>
    </message>
    <message>
        <source>PC_ChargerBase</source>
        <extracomment>Charger automatiquement la dernière base lue</extracomment>
        <translation>Automatically load the last database read</translation>
    </message>
    <message>
        <source>PC_CommentaireTCP</source>
        <extracomment>A saisir dans le client pour une connexion directe au relais (réseau EOLE ou connexion à l&apos;extérieur de l&apos;établissement).</extracomment>
        <translation>To be entered in the client for a direct connection to the relay (EOLE network or connection from outside the school).</translation>
    </message>
    <message>
        <source>PC_CommentaireUDP</source>
        <extracomment>A saisir dans le client pour une recherche automatique des relais accessibles.</extracomment>
        <translation>To be entered in the client for an automatic search of the reachable relays.</translation>
    </message>
    <message>
        <source>PC_Date</source>
        <extracomment>Date</extracomment>
        <translation>Date</translation>
    </message>
    <message>
        <source>PC_Debloquer</source>
        <extracomment>Débloquer les IP suspendues</extracomment>
        <translation>Unblock the suspended IPs</translation>
    </message>
    <message>
        <source>PC_Dernieres10</source>
        <extracomment>Dernières connexions (10 dernières minutes)</extracomment>
        <translation>Latest connections (last 10 minutes)</translation>
    </message>
    <message>
        <source>PC_Dernieres30</source>
        <extracomment>Dernières connexions (30 dernières minutes)</extracomment>
        <translation>Latest connections (last 30 minutes)</translation>
    </message>
    <message>
        <source>PC_Dernieres60</source>
        <extracomment>Dernières connexions (60 dernières minutes)</extracomment>
        <translation>Latest connections (last 60 minutes)</translation>
    </message>
    <message>
        <source>PC_DernieresSaturations</source>
        <extracomment>Dernières saturations du serveur sur le réseau local (1 heure)</extracomment>
        <translation>Latest server saturations on the local network (1 hour)</translation>
    </message>
    <message>
        <source>PC_Etat</source>
        <extracomment>État</extracomment>
        <translation>State</translation>
    </message>
    <message>
        <source>PC_Heure</source>
        <extracomment>Heure</extracomment>
        <translation>Time</translation>
    </message>
    <message>
        <source>PC_IP</source>
        <extracomment>IP</extracomment>
        <translation>IP</translation>
    </message>
    <message>
        <source>PC_NbSuspensions</source>
        <extracomment>Nb. sus.</extracomment>
        <translation>No. susp.</translation>
    </message>
    <message>
        <source>PC_Options</source>
        <extracomment>Options</extracomment>
        <translation>Options</translation>
    </message>
    <message>
        <source>PC_PortEcouteTCP</source>
        <extracomment>Port d&apos;écoute TCP du relais :</extracomment>
        <translation>TCP listening port of the relay:</translation>
    </message>
    <message>
        <source>PC_PortEcouteUDP</source>
        <extracomment>Port d&apos;écoute UDP du relais :</extracomment>
        <translation>UDP listening port of the relay:</translation>
    </message>
    <message>
        <source>PC_PortInvalide</source>
        <extracomment>%1 n&apos;est pas un numéro de port valide.</extracomment>
        <translation>%1 is not a valid port number.</translation>
    </message>
    <message>
        <source>PC_PortReserve</source>
        <extracomment>%1 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec d&apos;autres applications.</extracomment>
        <translation>%1 is a reserved TCP port number. It may cause compatibility problems with other applications.</translation>
    </message>
    <message>
        <source>PC_PortTCP</source>
        <extracomment>Port TCP :</extracomment>
        <translation>TCP port:</translation>
    </message>
    <message>
        <source>PC_Rafraichir</source>
        <extracomment>Rafraîchir</extracomment>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>PC_Rappel1</source>
        <extracomment>Rappel du niveau de sécurité : Désactivé</extracomment>
        <translation>Security level reminder: Disabled</translation>
    </message>
    <message>
        <source>PC_Rappel2</source>
        <extracomment>Rappel du niveau de sécurité : Faible (seuil de 200 connexions/seconde)</extracomment>
        <translation>Security level reminder: Low (threshold of 200 connections/second)</translation>
    </message>
    <message>
        <source>PC_Rappel3</source>
        <extracomment>Rappel du niveau de sécurité : Moyen (seuil de 100 connexions/seconde)</extracomment>
        <translation>Security level reminder: Medium (threshold of 100 connections/second)</translation>
    </message>
    <message>
        <source>PC_Rappel4</source>
        <extracomment>Rappel du niveau de sécurité : Élevé (seuil de 50 connexions/seconde)</extracomment>
        <translation>Security level reminder: High (threshold of 50 connections/second)</translation>
    </message>
    <message>
        <source>PC_Reinitialiser</source>
        <extracomment>Réinitialiser les paramètres</extracomment>
        <translation>Reset the settings</translation>
    </message>
    <message>
        <source>PC_ServiceIntrouvable</source>
        <extracomment>Impossible de trouver le service %1. Vérifier l&apos;orthographe ou définir le service.</extracomment>
        <translation>Cannot find the service %1. Check the spelling or define the service.</translation>
    </message>
    <message>
        <source>PC_Suspendu</source>
        <extracomment>S</extracomment>
        <translation>S</translation>
    </message>
    <message>
        <source>PF_AccesRefuse</source>
        <extracomment>accès refusé</extracomment>
        <translation>access denied</translation>
    </message>
    <message>
        <source>PF_CheminIntrouvable</source>
        <extracomment>le chemin d&apos;accès est introuvable</extracomment>
        <translation>the path cannot be found</translation>
    </message>
    <message>
        <source>PF_DisquePlein</source>
        <extracomment>il n&apos;y a plus de place sur le disque</extracomment>
        <translation>there is no space left on the disk</translation>
    </message>
    <message>
        <source>PF_EnregistrementFichier</source>
        <extracomment>Enregistrement d&apos;un fichier</extracomment>
        <translation>Saving a file</translation>
    </message>
    <message>
        <source>PF_EnregistrementImpossible</source>
        <extracomment>Impossible d&apos;enregistrer le fichier &quot;%s&quot; : %s.</extracomment>
        <translation>Cannot save the file &quot;%s&quot;: %s.</translation>
    </message>
    <message>
        <source>PF_ErreurEntreeSortie</source>
        <extracomment>erreur d&apos;entrée/sortie sur le disque</extracomment>
        <translation>input/output error on the disk</translation>
    </message>
    <message>
        <source>PF_ErreurSysteme</source>
        <extracomment>erreur système %s (%s)</extracomment>
        <translation>system error %s (%s)</translation>
    </message>
    <message>
        <source>PF_EstUnDossier</source>
        <extracomment>le chemin d&apos;accès désigne un dossier</extracomment>
        <translation>the path is a folder</translation>
    </message>
    <message>
        <source>PF_FichierVerrouille</source>
        <extracomment>un autre programme le garde verrouillé</extracomment>
        <translation>another program keeps it locked</translation>
    </message>
    <message>
        <source>PF_LectureSeule</source>
        <extracomment>le système de fichiers est en lecture seule</extracomment>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>PF_PasUnDossier</source>
        <extracomment>un élément du chemin d&apos;accès n&apos;est pas un dossier</extracomment>
        <translation>an element of the path is not a folder</translation>
    </message>
    <message>
        <source>PF_QuotaDepasse</source>
        <extracomment>le quota d&apos;espace disque est dépassé</extracomment>
        <translation>the disk space quota is exceeded</translation>
    </message>
    <message>
        <source>PF_VerrouImpossible</source>
        <extracomment>son fichier de verrou n&apos;a pas pu être créé (%s)</extracomment>
        <translation>its lock file could not be created (%s)</translation>
    </message>
    <message>
        <source>PS_A</source>
        <extracomment>A</extracomment>
        <translation>To</translation>
    </message>
    <message>
        <source>PS_AdresseInvalide</source>
        <extracomment>Adresse invalide</extracomment>
        <translation>Invalid address</translation>
    </message>
    <message>
        <source>PS_AdressesControlees</source>
        <extracomment>Adresses contrôlées</extracomment>
        <translation>Controlled addresses</translation>
    </message>
    <message>
        <source>PS_Aide</source>
        <extracomment>?</extracomment>
        <translation>?</translation>
    </message>
    <message>
        <source>PS_AucuneJournalisation</source>
        <extracomment>Aucune journalisation de la saturation du serveur</extracomment>
        <translation>No logging of the server saturation</translation>
    </message>
    <message>
        <source>PS_AucuneProtectionIdentifiants</source>
        <extracomment>Aucune protection des identifiants et mots de passe</extracomment>
        <translation>No protection of the logins and passwords</translation>
    </message>
    <message>
        <source>PS_AucuneProtectionUdp</source>
        <extracomment>Aucune protection contre les tentatives de saturation du serveur (dénis de service)</extracomment>
        <translation>No protection against attempts to saturate the server (denial of service)</translation>
    </message>
    <message>
        <source>PS_Blocage3Essais</source>
        <extracomment>(1 minute de blocage après 3 essais)</extracomment>
        <translation>(1 minute blocked after 3 attempts)</translation>
    </message>
    <message>
        <source>PS_Blocage5Essais</source>
        <extracomment>(1 minute de blocage après 5 essais)</extracomment>
        <translation>(1 minute blocked after 5 attempts)</translation>
    </message>
    <message>
        <source>PS_Blocage5Minutes</source>
        <extracomment>(5 minutes de blocage après 3 essais)</extracomment>
        <translation>(5 minutes blocked after 3 attempts)</translation>
    </message>
    <message>
        <source>PS_ConnecterQuarimoNet</source>
        <extracomment>Connecter QUARIMO.net uniquement depuis :</extracomment>
        <translation>Connect QUARIMO.net only from:</translation>
    </message>
    <message>
        <source>PS_ConnecterRelais</source>
        <extracomment>Connecter le relais QUARIMO uniquement :</extracomment>
        <translation>Connect the QUARIMO relay only:</translation>
    </message>
    <message>
        <source>PS_ControleAdresses</source>
        <extracomment>Contrôle des adresses IP non privilégiées</extracomment>
        <translation>Control of the non-privileged IP addresses</translation>
    </message>
    <message>
        <source>PS_De</source>
        <extracomment>De</extracomment>
        <translation>From</translation>
    </message>
    <message>
        <source>PS_Desactive</source>
        <extracomment>Désactivé</extracomment>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>PS_Eleve</source>
        <extracomment>Élevé</extracomment>
        <translation>High</translation>
    </message>
    <message>
        <source>PS_Faible</source>
        <extracomment>Faible</extracomment>
        <translation>Low</translation>
    </message>
    <message>
        <source>PS_FiltrageApplications</source>
        <extracomment>Filtrage des applications</extracomment>
        <translation>Application filtering</translation>
    </message>
    <message>
        <source>PS_GererParAutorisation</source>
        <extracomment>Gérer les adresses par autorisation</extracomment>
        <translation>Manage the addresses by allowing</translation>
    </message>
    <message>
        <source>PS_GererParInterdiction</source>
        <extracomment>Gérer les adresses par interdiction</extracomment>
        <translation>Manage the addresses by forbidding</translation>
    </message>
    <message>
        <source>PS_InterdireClient</source>
        <extracomment>Interdire ces adresses pour le client</extracomment>
        <translation>Forbid these addresses for the client</translation>
    </message>
    <message>
        <source>PS_Journalisation10</source>
        <extracomment>Journalisation de la saturation du serveur et de la liste des dernières connexions toutes les 10 minutes</extracomment>
        <translation>Logging of the server saturation and of the list of the latest connections every 10 minutes</translation>
    </message>
    <message>
        <source>PS_Journalisation30</source>
        <extracomment>Journalisation de la saturation du serveur et de la liste des dernières connexions toutes les 30 minutes</extracomment>
        <translation>Logging of the server saturation and of the list of the latest connections every 30 minutes</translation>
    </message>
    <message>
        <source>PS_LimitationUdp</source>
        <extracomment>Limitation du nombre de tentatives de connexion UDP par seconde</extracomment>
        <translation>Limit the number of UDP connection attempts per second</translation>
    </message>
    <message>
        <source>PS_Moyen</source>
        <extracomment>Moyen</extracomment>
        <translation>Medium</translation>
    </message>
    <message>
        <source>PS_NiveauEleve</source>
        <extracomment>Niveau élevé</extracomment>
        <translation>High level</translation>
    </message>
    <message>
        <source>PS_NiveauFaible</source>
        <extracomment>Niveau faible</extracomment>
        <translation>Low level</translation>
    </message>
    <message>
        <source>PS_NiveauMoyen</source>
        <extracomment>Niveau moyen</extracomment>
        <translation>Medium level</translation>
    </message>
    <message>
        <source>PS_OngletAdresses</source>
        <extracomment>Gestion des adresses</extracomment>
        <translation>Address management</translation>
    </message>
    <message>
        <source>PS_OngletConnexions</source>
        <extracomment>Voir les connexions</extracomment>
        <translation>View the connections</translation>
    </message>
    <message>
        <source>PS_PrivilegierAdresses</source>
        <extracomment>Privilégier des adresses</extracomment>
        <translation>Privileged addresses</translation>
    </message>
    <message>
        <source>PS_ProtectionIdentifiants</source>
        <extracomment>Protection des identifiants et mot de passe des utilisateurs</extracomment>
        <translation>Protection of the users&apos; logins and passwords</translation>
    </message>
    <message>
        <source>PS_Titre</source>
        <extracomment> Paramètres de sécurité</extracomment>
        <translation> Security settings</translation>
    </message>
    <message>
        <source>ParametreManquant</source>
        <extracomment>Paramètre &quot;%1&quot; manquant</extracomment>
        <translation>Missing parameter &quot;%1&quot;</translation>
    </message>
    <message>
        <source>PrefixeServiceOrvane</source>
        <extracomment>Orvane - </extracomment>
        <translation>Orvane - </translation>
    </message>
    <message>
        <source>ProduitZEB</source>
        <extracomment>ZEB</extracomment>
        <translation>ZEB</translation>
    </message>
    <message>
        <source>RC_AdresseInconnue</source>
        <extracomment>Adresse de connexion inconnue (erreur n° %d).&#xd;&#xa;Vérifiez :&#xd;&#xa;- les paramètres saisis.</extracomment>
        <translation>Unknown connection address (error no. %d).&#xd;&#xa;Check:&#xd;&#xa;- the settings entered.</translation>
    </message>
    <message>
        <source>RC_AdresseIpBlacklistee</source>
        <extracomment>Vous avez dépassé le nombre de mauvaises identifications autorisées.&#xd;&#xa;Votre accès à la base est momentanément suspendu.&#xd;&#xa;Veuillez patienter avant de vous reconnecter.</extracomment>
        <translation>You have exceeded the number of failed logins allowed.&#xd;&#xa;Your access to the database is temporarily suspended.&#xd;&#xa;Please wait before logging in again.</translation>
    </message>
    <message>
        <source>RC_AdresseIpInterdite</source>
        <extracomment>La connexion à la base n&apos;est pas autorisée à partir de ce poste. Son adresse IP est interdite.</extracomment>
        <translation>Connecting to the database is not allowed from this computer. Its IP address is forbidden.</translation>
    </message>
    <message>
        <source>RC_CodeUtilisateurEtendu</source>
        <extracomment>Code utilisateur étendu</extracomment>
        <translation>Extended user code</translation>
    </message>
    <message>
        <source>RC_ConnexionEnCours</source>
        <extracomment>Connexion en cours ...</extracomment>
        <translation>Connecting ...</translation>
    </message>
    <message>
        <source>RC_ConnexionInternetInterdite</source>
        <extracomment>Vous n&apos;êtes pas autorisé à vous connecter en modification par Internet !</extracomment>
        <translation>You are not allowed to connect in modification mode over the Internet!</translation>
    </message>
    <message>
        <source>RC_ConnexionRefusee</source>
        <extracomment>Vous n&apos;avez pas l&apos;autorisation de vous connecter dans ce mode ! </extracomment>
        <translation>You are not allowed to connect in this mode! </translation>
    </message>
    <message>
        <source>RC_IdentifiantIncorrect</source>
        <extracomment>Votre identifiant ou votre mot de passe est incorrect.&#xd;&#xa;Veuillez recommencer.</extracomment>
        <translation>Your login or your password is incorrect.&#xd;&#xa;Please try again.</translation>
    </message>
    <message>
        <source>RC_InterrompueAvantRedemarrage</source>
        <extracomment>Votre connexion a été interrompue par l&apos;administrateur système avant remise en service.</extracomment>
        <translation>Your connection was interrupted by the system administrator before restarting the service.</translation>
    </message>
    <message>
        <source>RC_InterrompueParAdministrateur</source>
        <extracomment>Votre connexion a été interrompue par l&apos;administrateur système</extracomment>
        <translation>Your connection was interrupted by the system administrator</translation>
    </message>
    <message>
        <source>RC_LancementInterdit</source>
        <extracomment>Vous n&apos;êtes pas autorisé à lancer %s %s depuis cette machine.</extracomment>
        <translation>You are not allowed to start %s %s from this computer.</translation>
    </message>
    <message>
        <source>RC_MiseAJourDepuisRaccourci</source>
        <extracomment>Version du relais inférieure à celle du serveur.&#xd;&#xa;La mise à jour automatique est impossible à partir d&apos;un raccourci, seule une installation manuelle permet la mise à jour d&apos;un relais partagé.</extracomment>
        <translation>Relay version lower than the server&apos;s.&#xd;&#xa;The automatic update is not possible from a shortcut, only a manual installation can update a shared relay.</translation>
    </message>
    <message>
        <source>RC_MotDePasse</source>
        <extracomment>Mot de passe</extracomment>
        <translation>Password</translation>
    </message>
    <message>
        <source>RC_Relais</source>
        <extracomment>Relais</extracomment>
        <translation>Relay</translation>
    </message>
    <message>
        <source>RC_ServeurIntrouvable</source>
        <extracomment>Le serveur est introuvable (erreur n° %d).&#xd;&#xa;Vérifiez :&#xd;&#xa;- les paramètres de connexion&#xd;&#xa;- l&apos;état du serveur&#xd;&#xa;- la configuration du  réseau</extracomment>
        <translation>The server cannot be found (error no. %d).&#xd;&#xa;Check:&#xd;&#xa;- the connection settings&#xd;&#xa;- the state of the server&#xd;&#xa;- the network configuration</translation>
    </message>
    <message>
        <source>RC_ServeurPasEncoreAccessible</source>
        <extracomment>Le serveur n&apos;est pas encore accessible</extracomment>
        <translation>The server is not reachable yet</translation>
    </message>
    <message>
        <source>RC_ServeurPlusAccessible</source>
        <extracomment>Le serveur n&apos;est plus accessible (erreur n° %d).&#xd;&#xa;Vérifiez :&#xd;&#xa;- le fonctionnement du réseau&#xd;&#xa;- le fonctionnement du serveur</extracomment>
        <translation>The server is no longer reachable (error no. %d).&#xd;&#xa;Check:&#xd;&#xa;- that the network works&#xd;&#xa;- that the server works</translation>
    </message>
    <message>
        <source>RC_TitreAccesImpossible</source>
        <extracomment>Accès à la base impossible !</extracomment>
        <translation>Cannot access the database!</translation>
    </message>
    <message>
        <source>RC_TitreAccesInterdit</source>
        <extracomment>Accès à la base interdit !</extracomment>
        <translation>Access to the database forbidden!</translation>
    </message>
    <message>
        <source>RC_TitreAccesSuspendu</source>
        <extracomment>Accès à la base suspendu !</extracomment>
        <translation>Access to the database suspended!</translation>
    </message>
    <message>
        <source>RC_TitreConnexionImpossible</source>
        <extracomment>Connexion impossible</extracomment>
        <translation>Connection impossible</translation>
    </message>
    <message>
        <source>RC_TitreConnexionInterrompue</source>
        <extracomment>Connexion interrompue</extracomment>
        <translation>Connection interrupted</translation>
    </message>
    <message>
        <source>RC_TitreErreurReseau</source>
        <extracomment>Erreur réseau</extracomment>
        <translation>Network error</translation>
    </message>
    <message>
        <source>RC_TitreReconnexionAutomatique</source>
        <extracomment>Reconnexion automatique au serveur</extracomment>
        <translation>Automatic reconnection to the server</translation>
    </message>
    <message>
        <source>RC_VersionDuRelais</source>
        <extracomment>Version du relais : </extracomment>
        <translation>Relay version: </translation>
    </message>
    <message>
        <source>RC_VersionDuServeur</source>
        <extracomment>Version du serveur : </extracomment>
        <translation>Server version: </translation>
    </message>
    <message>
        <source>RC_VersionRelaisInferieure</source>
        <extracomment>Versions du serveur et du relais incompatibles, version du relais inférieure à celle du serveur.</extracomment>
        <translation>Server and relay versions incompatible, relay version lower than the server&apos;s.</translation>
    </message>
    <message>
        <source>RC_VersionRelaisSuperieure</source>
        <extracomment>Versions du serveur et du relais incompatibles, version du relais supérieure à celle du serveur.</extracomment>
        <translation>Server and relay versions incompatible, relay version higher than the server&apos;s.</translation>
    </message>
    <message>
        <source>RG_CleIntrouvable</source>
        <extracomment>Key &quot;%s&quot; not found in path &quot;%s&quot;</extracomment>
        <translation>Key &quot;%s&quot; not found in path &quot;%s&quot;</translation>
    </message>
    <message>
        <source>RG_EchecCreationCle</source>
        <extracomment>Échec de création de la clé de registre &quot;%s&quot;. Erreur #%d</extracomment>
        <translation>Failed to create the registry key &quot;%s&quot;. Error #%d</translation>
    </message>
    <message>
        <source>RG_EchecEcritureValeur</source>
        <extracomment>RegSetValueEx failed for path &quot;%s&quot; key &quot;%s&quot;</extracomment>
        <translation>RegSetValueEx failed for path &quot;%s&quot; key &quot;%s&quot;</translation>
    </message>
    <message>
        <source>RG_EchecOuvertureCle</source>
        <extracomment>Échec à l&apos;ouverture de la clé de registre &quot;%s&quot;. Erreur #%d</extracomment>
        <translation>Failed to open the registry key &quot;%s&quot;. Error #%d</translation>
    </message>
    <message>
        <source>RG_ErreurLectureMultiChaine</source>
        <extracomment>Erreur en lisant la valeur (multi-chaînes) de la clé &quot;%s/%s&quot;. Erreur #%d : %s</extracomment>
        <translation>Error reading the (multi-string) value of the key &quot;%s/%s&quot;. Error #%d: %s</translation>
    </message>
    <message>
        <source>RG_LectureChaineImpossible</source>
        <extracomment>Impossible de lire la valeur chaîne de la clé &quot;%s\%s&quot;. Erreur #%d</extracomment>
        <translation>Cannot read the string value of the key &quot;%s\%s&quot;. Error #%d</translation>
    </message>
    <message>
        <source>ReferencementArticleSurSuppression</source>
        <extracomment>Suppression impossible : l&apos;article %d de la table %s est référencé par la table %s</extracomment>
        <translation>Cannot delete: record %d of table %s is referenced by table %s</translation>
    </message>
    <message>
        <source>Relais</source>
        <extracomment>Relais</extracomment>
        <translation>Relay</translation>
    </message>
    <message>
        <source>RelaisZEB</source>
        <extracomment>Relais ZEB</extracomment>
        <translation>ZEB Relay</translation>
    </message>
    <message>
        <source>RenouvelerOperation</source>
        <extracomment>Veuillez renouveler l&apos;opération plus tard.</extracomment>
        <translation>Please try the operation again later.</translation>
    </message>
    <message>
        <source>SEC_AdressesIPConnectees</source>
        <extracomment>Adresses IP connectées</extracomment>
        <translation>Connected IP addresses</translation>
    </message>
    <message>
        <source>SEC_Blacklistage</source>
        <extracomment>Blacklistage</extracomment>
        <translation>Blacklisting</translation>
    </message>
    <message>
        <source>SEC_CreationDossierImpossible</source>
        <extracomment>Impossible de créer le répertoire %s</extracomment>
        <translation>Cannot create the folder %s</translation>
    </message>
    <message>
        <source>SEC_CreationFichierImpossible</source>
        <extracomment>Impossible de créer le fichier %s</extracomment>
        <translation>Cannot create the file %s</translation>
    </message>
    <message>
        <source>SEC_Deblacklistage</source>
        <extracomment>Déblacklistage</extracomment>
        <translation>Unblacklisting</translation>
    </message>
    <message>
        <source>SEC_DelaiBlacklistageDepasse</source>
        <extracomment>Délai de blacklistage dépassé</extracomment>
        <translation>Blacklisting delay expired</translation>
    </message>
    <message>
        <source>SEC_DemandesPresenceTropNombreuses</source>
        <extracomment>Demandes de présence trop nombreuses</extracomment>
        <translation>Too many presence requests</translation>
    </message>
    <message>
        <source>SEC_EcritureFichierImpossible</source>
        <extracomment>Erreur d&apos;écriture dans le fichier %s</extracomment>
        <translation>Error writing to the file %s</translation>
    </message>
    <message>
        <source>SEC_EnBlackListe</source>
        <extracomment>En Black-Liste</extracomment>
        <translation>Blacklisted</translation>
    </message>
    <message>
        <source>SEC_JournalConnexions</source>
        <extracomment>Journal des connexions</extracomment>
        <translation>Connections log</translation>
    </message>
    <message>
        <source>SEC_MarqueSuspendu</source>
        <extracomment>S</extracomment>
        <translation>S</translation>
    </message>
    <message>
        <source>SEC_MessageBlacklistage</source>
        <extracomment>%s (ceci concerne le poste %s d&apos;adresse IP %d.%d.%d.%d</extracomment>
        <translation>%s (this concerns the computer %s with IP address %d.%d.%d.%d</translation>
    </message>
    <message>
        <source>SEC_MessageSaturationServeur</source>
        <extracomment>Plus de %d demandes de présence par seconde : le serveur n&apos;y répond plus pendant %d secondes</extracomment>
        <translation>More than %d presence requests per second: the server stops answering them for %d seconds</translation>
    </message>
    <message>
        <source>SEC_MessageSaturationSource</source>
        <extracomment>Le poste d&apos;adresse IP %s envoie plus de %d demandes de présence par seconde : les suivantes sont ignorées</extracomment>
        <translation>The computer with IP address %s sends more than %d presence requests per second: the next ones are ignored</translation>
    </message>
    <message>
        <source>SEC_NoBlackListe</source>
        <extracomment>No Black-Liste</extracomment>
        <translation>Not blacklisted</translation>
    </message>
    <message>
        <source>SEC_OuvertureFichierImpossible</source>
        <extracomment>Impossible d&apos;ouvrir le fichier %s</extracomment>
        <translation>Cannot open the file %s</translation>
    </message>
    <message>
        <source>SEC_PostesConnectesIdentifies</source>
        <extracomment>Postes connectés identifiés</extracomment>
        <translation>Identified connected computers</translation>
    </message>
    <message>
        <source>SEC_PurgeBlacklist</source>
        <extracomment>Purge de la blacklist</extracomment>
        <translation>Blacklist purge</translation>
    </message>
    <message>
        <source>SEC_SaturationServeur</source>
        <extracomment>Saturation du serveur sur le réseau local</extracomment>
        <translation>Server saturation on the local network</translation>
    </message>
    <message>
        <source>SEC_SuiviDesConnexions</source>
        <extracomment>Suivi des connexions du %s</extracomment>
        <translation>Connections of %s</translation>
    </message>
    <message>
        <source>SEC_TitreEtat</source>
        <extracomment>Etat</extracomment>
        <translation>State</translation>
    </message>
    <message>
        <source>SEC_TitreHeure</source>
        <extracomment>Heure</extracomment>
        <translation>Time</translation>
    </message>
    <message>
        <source>SEC_TitreIP</source>
        <extracomment>IP</extracomment>
        <translation>IP</translation>
    </message>
    <message>
        <source>SEC_TitreNbSuspensions</source>
        <extracomment>Nb. sus.</extracomment>
        <translation>No. susp.</translation>
    </message>
    <message>
        <source>SEC_TitrePoints</source>
        <extracomment>Points</extracomment>
        <translation>Points</translation>
    </message>
    <message>
        <source>SEC_ValeurEntiereInvalide</source>
        <extracomment>&apos;&apos;%s&apos;&apos; n&apos;est pas une valeur entière valide</extracomment>
        <translation>&apos;&apos;%s&apos;&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>SK_BoutonAnnuler</source>
        <extracomment>Annuler</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>SK_BoutonNon</source>
        <extracomment>Non</extracomment>
        <translation>No</translation>
    </message>
    <message>
        <source>SK_BoutonOk</source>
        <extracomment>OK</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>SK_BoutonOui</source>
        <extracomment>Oui</extracomment>
        <translation>Yes</translation>
    </message>
    <message>
        <source>SK_Patienter</source>
        <extracomment>Veuillez patienter ...</extracomment>
        <translation>Please wait ...</translation>
    </message>
    <message>
        <source>SK_TitreAvertissement</source>
        <extracomment>Avertissement</extracomment>
        <translation>Warning</translation>
    </message>
    <message>
        <source>SK_TitreConfirmation</source>
        <extracomment>Confirmation</extracomment>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>SK_TitreErreur</source>
        <extracomment>Erreur</extracomment>
        <translation>Error</translation>
    </message>
    <message>
        <source>SK_TitreInformation</source>
        <extracomment>Information</extracomment>
        <translation>Information</translation>
    </message>
    <message>
        <source>ServiceDejaInstalle</source>
        <extracomment>Le service &quot;%1&quot; est déjà installé.</extracomment>
        <translation>The service &quot;%1&quot; is already installed.</translation>
    </message>
    <message>
        <source>ServiceDesinstalle</source>
        <extracomment>Au prochain démarrage de l&apos;ordinateur %1 ne sera plus exécuté comme un service Windows.</extracomment>
        <translation>From the next start of the computer, %1 will no longer run as a Windows service.</translation>
    </message>
    <message>
        <source>ServiceDuRelaisZEB</source>
        <extracomment>Service du Relais ZEB</extracomment>
        <translation>ZEB Relay service</translation>
    </message>
    <message>
        <source>ServiceInstalle</source>
        <extracomment>Au prochain démarrage de l&apos;ordinateur %1 sera exécuté comme un service Windows.</extracomment>
        <translation>From the next start of the computer, %1 will run as a Windows service.</translation>
    </message>
    <message>
        <source>ServiceInvocableInconnu</source>
        <extracomment>Service %s non disponible</extracomment>
        <translation>Service %s not available</translation>
    </message>
    <message>
        <source>ServiceNonInstalle</source>
        <extracomment>Le service &quot;%1&quot; n&apos;est pas installé.</extracomment>
        <translation>The service &quot;%1&quot; is not installed.</translation>
    </message>
    <message>
        <source>SuppressionFichierImpossible</source>
        <extracomment>Impossible de supprimer le fichier &quot;%1&quot; : %2</extracomment>
        <translation>Cannot delete the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>SystemeTropAncien</source>
        <extracomment>Ce programme nécessite au minimum Linux %1</extracomment>
        <translation>This program requires at least Linux %1</translation>
    </message>
    <message>
        <source>TR_ActivationImpossible</source>
        <extracomment>Impossible d&apos;activer l&apos;application sur le port &apos;%s&apos;. Vérifier qu&apos;il n&apos;est pas déjà utilisé par une autre application.</extracomment>
        <translation>Cannot start the application on port &apos;%s&apos;. Check that it is not already used by another application.</translation>
    </message>
    <message>
        <source>TR_ActivationRelaisImpossible</source>
        <extracomment>Impossible d&apos;activer le relais. Vérifiez vos paramètres de connexion.</extracomment>
        <translation>Cannot start the relay. Check your connection settings.</translation>
    </message>
    <message>
        <source>TR_AdresseIPInvalide</source>
        <extracomment>la chaîne %s n&apos;est pas une adresse valide</extracomment>
        <translation>the string %s is not a valid address</translation>
    </message>
    <message>
        <source>TR_Anomalie</source>
        <extracomment>Anomalie</extracomment>
        <translation>Anomaly</translation>
    </message>
    <message>
        <source>TR_AppariementSansReponse</source>
        <extracomment>Le serveur principal n&apos;a pas ouvert de sous-connexion pour le poste d&apos;adresse IP %s en %s secondes : le poste est déconnecté.</extracomment>
        <translation>The main server did not open a sub-connection for the computer with IP address %s within %s seconds: the computer is disconnected.</translation>
    </message>
    <message>
        <source>TR_ChaineCourteAnsiTropLongue</source>
        <extracomment>Une chaîne courte ANSI de taille %0:d ne peut être traitée en tant que TypeChaineCourte%1:dAnsi</extracomment>
        <translation>An ANSI short string of size %0:d cannot be handled as TypeChaineCourte%1:dAnsi</translation>
    </message>
    <message>
        <source>TR_ChaineCourteTropLongue</source>
        <extracomment>Une chaîne courte de taille %0:d ne peut être traitée en tant que TypeChaineCourte%1:d</extracomment>
        <translation>A short string of size %0:d cannot be handled as TypeChaineCourte%1:d</translation>
    </message>
    <message>
        <source>TR_ChargementDe</source>
        <extracomment>Chargement de </extracomment>
        <translation>Loading </translation>
    </message>
    <message>
        <source>TR_ChiffrementEchec</source>
        <extracomment>Échec de l&apos;opération de chiffrement</extracomment>
        <translation>Encryption operation failed</translation>
    </message>
    <message>
        <source>TR_ChiffrementEchecCode</source>
        <extracomment>Échec de l&apos;opération de chiffrement (0x%0:.8x) : %1:s</extracomment>
        <translation>Encryption operation failed (0x%0:.8x): %1:s</translation>
    </message>
    <message>
        <source>TR_ClientNonActif</source>
        <extracomment>Le client #%d n&apos;est pas actif. On le déconnecte.</extracomment>
        <translation>Client #%d is not active. It is disconnected.</translation>
    </message>
    <message>
        <source>TR_ConnexionImpossible</source>
        <extracomment>Connexion impossible</extracomment>
        <translation>Connection impossible</translation>
    </message>
    <message>
        <source>TR_ConnexionsRefusees</source>
        <extracomment>%d connexion(s) refusée(s) : trop de connexions non loguées (au plus %d par adresse et %d en tout). Dernière adresse refusée : %s</extracomment>
        <translation>%d connection(s) refused: too many connections not logged in (at most %d per address and %d in all). Last address refused: %s</translation>
    </message>
    <message>
        <source>TR_ConversionPortImpossible</source>
        <extracomment>Impossible d&apos;activer l&apos;application sur le port &apos;%s&apos;. Vérifier votre configuration réseau ou essayer avec le n° de port correspondant.</extracomment>
        <translation>Cannot start the application on port &apos;%s&apos;. Check your network configuration or try with the matching port number.</translation>
    </message>
    <message>
        <source>TR_CreationTrace</source>
        <extracomment>Création de la trace ...</extracomment>
        <translation>Creating the trace ...</translation>
    </message>
    <message>
        <source>TR_DelaiReponseDepasse</source>
        <extracomment>Aucune réponse à l&apos;ordre &quot;%0:s&quot; dans le délai de %1:s secondes</extracomment>
        <translation>No answer to the order &quot;%0:s&quot; within %1:s seconds</translation>
    </message>
    <message>
        <source>TR_EchecMiseAJourDe</source>
        <extracomment>Échec de la mise à jour de </extracomment>
        <translation>Failed to update </translation>
    </message>
    <message>
        <source>TR_ErreurEnvoi</source>
        <extracomment>Erreur d&apos;envoi</extracomment>
        <translation>Send error</translation>
    </message>
    <message>
        <source>TR_ErreurFermetureConnexion</source>
        <extracomment>Erreur fermeture de connexion</extracomment>
        <translation>Error closing the connection</translation>
    </message>
    <message>
        <source>TR_ErreurGenerale</source>
        <extracomment>Erreur générale</extracomment>
        <translation>General error</translation>
    </message>
    <message>
        <source>TR_ErreurInconnue</source>
        <extracomment>Erreur inconnue</extracomment>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>TR_ErreurLecture</source>
        <extracomment>Erreur de lecture</extracomment>
        <translation>Read error</translation>
    </message>
    <message>
        <source>TR_ErreurReseau</source>
        <extracomment>Une erreur réseau est survenue (&quot;%s&quot; sur le socket &quot;%s&quot;).</extracomment>
        <translation>A network error occurred (&quot;%s&quot; on the socket &quot;%s&quot;).</translation>
    </message>
    <message>
        <source>TR_ErreurReseauPerteConnexion</source>
        <extracomment>Erreur réseau : probablement dûe à une perte de connexion</extracomment>
        <translation>Network error: probably due to a lost connection</translation>
    </message>
    <message>
        <source>TR_ExceptionPendantDecodage</source>
        <extracomment>Exception (%s) pendant le décodége de l&apos;ordre</extracomment>
        <translation>Exception (%s) while decoding the order</translation>
    </message>
    <message>
        <source>TR_FichierConfigLngIncorrect</source>
        <extracomment>Fichier Config.lng incorrect</extracomment>
        <translation>Incorrect Config.lng file</translation>
    </message>
    <message>
        <source>TR_FormatTrameInconnu</source>
        <extracomment>Format %d inconnu</extracomment>
        <translation>Unknown format %d</translation>
    </message>
    <message>
        <source>TR_FournisseurNonCharge</source>
        <extracomment>Le fournisseur cryptographique &quot;%s&quot; n&apos;a pas pu être chargé.</extracomment>
        <translation>The cryptographic provider &quot;%s&quot; could not be loaded.</translation>
    </message>
    <message>
        <source>TR_HachageEchec</source>
        <extracomment>Échec de l&apos;opération de hachage (0x%0:.8x) : %1:s</extracomment>
        <translation>Hash operation failed (0x%0:.8x): %1:s</translation>
    </message>
    <message>
        <source>TR_HachageTailleInattendue</source>
        <extracomment>La valeur de hachage n&apos;a pas la taille attendue</extracomment>
        <translation>The hash value does not have the expected size</translation>
    </message>
    <message>
        <source>TR_Informations</source>
        <extracomment>Informations</extracomment>
        <translation>Information</translation>
    </message>
    <message>
        <source>TR_LoginEnTantQuInvite</source>
        <extracomment>Login en tant qu&apos;invité</extracomment>
        <translation>Login as guest</translation>
    </message>
    <message>
        <source>TR_LoginNonEffectue</source>
        <extracomment>%d connexion(s) fermée(s) faute de login dans les %d secondes (dernière : client #%d, adresse %s)</extracomment>
        <translation>%d connection(s) closed for lack of login within %d seconds (last: client #%d, address %s)</translation>
    </message>
    <message>
        <source>TR_Md5Invalide</source>
        <extracomment> MD5 invalide, mise à jour nécessaire</extracomment>
        <translation> MD5 invalid, update needed</translation>
    </message>
    <message>
        <source>TR_Md5Ok</source>
        <extracomment> MD5 OK, pas de MAJ</extracomment>
        <translation> MD5 OK, no update</translation>
    </message>
    <message>
        <source>TR_MessageDErreurReseau</source>
        <extracomment>(%d)</extracomment>
        <translation>(%d)</translation>
    </message>
    <message>
        <source>TR_MessageDuServeur</source>
        <extracomment>Message du serveur</extracomment>
        <translation>Message from the server</translation>
    </message>
    <message>
        <source>TR_MiseAJourDe</source>
        <extracomment>Mise à jour de </extracomment>
        <translation>Updating </translation>
    </message>
    <message>
        <source>TR_MiseAJourDepuis</source>
        <extracomment> depuis </extracomment>
        <translation> from </translation>
    </message>
    <message>
        <source>TR_ModuleAJour</source>
        <extracomment> est à jour</extracomment>
        <translation> is up to date</translation>
    </message>
    <message>
        <source>TR_OrdreAvantLogin</source>
        <extracomment>Ordre réseau %s (0x%x) refusé : la connexion n&apos;est pas encore loguée</extracomment>
        <translation>Network order %s (0x%x) refused: the connection is not logged in yet</translation>
    </message>
    <message>
        <source>TR_OrdreNonTrouve</source>
        <extracomment>Ordre réseau (0x%x) non trouvé</extracomment>
        <translation>Network order (0x%x) not found</translation>
    </message>
    <message>
        <source>TR_OrdreNulNonTrouve</source>
        <extracomment>Ordre réseau (%d) non trouvé</extracomment>
        <translation>Network order (%d) not found</translation>
    </message>
    <message>
        <source>TR_ProblemeAcceptation</source>
        <extracomment>Problème acceptation connexion cliente</extracomment>
        <translation>Problem accepting a client connection</translation>
    </message>
    <message>
        <source>TR_RaisonAuthentification</source>
        <extracomment>Authentification</extracomment>
        <translation>Authentication</translation>
    </message>
    <message>
        <source>TR_RaisonIdentification</source>
        <extracomment>Identification</extracomment>
        <translation>Identification</translation>
    </message>
    <message>
        <source>TR_ReentranceEnvoiSynchrone</source>
        <extracomment>EnvoyerOrdreReseauSynchrone : réentrance</extracomment>
        <translation>EnvoyerOrdreReseauSynchrone: reentrance</translation>
    </message>
    <message>
        <source>TR_ReponseForcee</source>
        <extracomment> Réponse forcée sur requete non autorisée</extracomment>
        <translation> Forced answer to an unauthorised request</translation>
    </message>
    <message>
        <source>TR_ReponseInattendueServeur</source>
        <extracomment>Réponse inattendue du serveur &quot;%0:s&quot; au lieu de &quot;%1:s&quot;</extracomment>
        <translation>Unexpected answer from the server &quot;%0:s&quot; instead of &quot;%1:s&quot;</translation>
    </message>
    <message>
        <source>TR_RetransmissionOrdreImpossible</source>
        <extracomment>Impossible de retransmettre l&apos;ordre réseau au destinataire approprié (non actif) !</extracomment>
        <translation>Cannot forward the network order to the right recipient (not active)!</translation>
    </message>
    <message>
        <source>TR_ServeurPrincipalMuet</source>
        <extracomment>Le serveur principal ne répond plus depuis %s secondes : la connexion est abandonnée.</extracomment>
        <translation>The main server has not answered for %s seconds: the connection is dropped.</translation>
    </message>
    <message>
        <source>TR_TailleHorsBornes</source>
        <extracomment>Taille erronée (%d hors de [%d,%d])pour ordre %s (0x%x)</extracomment>
        <translation>Wrong size (%d outside [%d,%d]) for order %s (0x%x)</translation>
    </message>
    <message>
        <source>TR_TailleOrdreErronee</source>
        <extracomment>Taille erronée !</extracomment>
        <translation>Wrong size!</translation>
    </message>
    <message>
        <source>TR_TitreConnexionsRefusees</source>
        <extracomment>Connexions refusées</extracomment>
        <translation>Connections refused</translation>
    </message>
    <message>
        <source>TR_TitreLoginNonEffectue</source>
        <extracomment>Connexions sans login</extracomment>
        <translation>Connections without login</translation>
    </message>
    <message>
        <source>TR_TraceActivee</source>
        <extracomment>Trace activée (%d).</extracomment>
        <translation>Trace enabled (%d).</translation>
    </message>
    <message>
        <source>TR_TraceDesactivee</source>
        <extracomment>Trace désactivée.</extracomment>
        <translation>Trace disabled.</translation>
    </message>
    <message>
        <source>TR_VerifierParametresCommunication</source>
        <extracomment>Vérifier les paramètres de communication et l&apos;état des applications.</extracomment>
        <translation>Check the communication settings and the state of the applications.</translation>
    </message>
    <message>
        <source>TR_VersionTrameNonSupportee</source>
        <extracomment>Version %d non supportée</extracomment>
        <translation>Version %d not supported</translation>
    </message>
    <message>
        <source>TableauSansInfoType</source>
        <extracomment>Les éléments d&apos;un tableau de type %s n&apos;ont pas d&apos;informations de type à l&apos;exécution</extracomment>
        <translation>The elements of an array of type %s have no run-time type information</translation>
    </message>
    <message>
        <source>TypeDonneeNonGere</source>
        <extracomment>%s.Write () ne sait pas écrire une donnée de type %s</extracomment>
        <translation>%s.Write () cannot write a value of type %s</translation>
    </message>
    <message>
        <source>UC_Administratif</source>
        <extracomment>Administratif</extracomment>
        <translation>Administrative</translation>
    </message>
    <message>
        <source>UC_AideModeExclusifVerrouille</source>
        <extracomment>L&apos;état de la connexion de ce client empêche le passage en mode exclusif</extracomment>
        <translation>The state of this client&apos;s connection prevents switching to exclusive mode</translation>
    </message>
    <message>
        <source>UC_Base</source>
        <extracomment>Base</extracomment>
        <translation>Database</translation>
    </message>
    <message>
        <source>UC_BaseAnnee</source>
        <extracomment>Année %1</extracomment>
        <translation>Year %1</translation>
    </message>
    <message>
        <source>UC_BaseArchive</source>
        <extracomment>Archive du %1</extracomment>
        <translation>Archive of %1</translation>
    </message>
    <message>
        <source>UC_BaseSauvegarde</source>
        <extracomment>Sauvegarde du %1</extracomment>
        <translation>Backup of %1</translation>
    </message>
    <message>
        <source>UC_ChoixBase</source>
        <extracomment>Choix d&apos;une base</extracomment>
        <translation>Choosing a database</translation>
    </message>
    <message>
        <source>UC_Connecte</source>
        <extracomment>Connecté</extracomment>
        <translation>Connected</translation>
    </message>
    <message>
        <source>UC_ConnecteConsultation</source>
        <extracomment>Connecté en consultation</extracomment>
        <translation>Connected read-only</translation>
    </message>
    <message>
        <source>UC_ConnecteExclusif</source>
        <extracomment>Connecté en mode exclusif</extracomment>
        <translation>Connected in exclusive mode</translation>
    </message>
    <message>
        <source>UC_ConnecteModification</source>
        <extracomment>Connecté en modification</extracomment>
        <translation>Connected in modification mode</translation>
    </message>
    <message>
        <source>UC_Connexion</source>
        <extracomment>Connexion</extracomment>
        <translation>Connection</translation>
    </message>
    <message>
        <source>UC_ConnexionEnCours</source>
        <extracomment>Connexion en cours</extracomment>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>UC_ConsultationTemporaire</source>
        <extracomment>En consultation temporaire</extracomment>
        <translation>Temporarily read-only</translation>
    </message>
    <message>
        <source>UC_DeconnecterRelaisQuestion</source>
        <extracomment>Voulez-vous vraiment déconnecter le Relais ?</extracomment>
        <translation>Do you really want to disconnect the Relay?</translation>
    </message>
    <message>
        <source>UC_DeconnecterSelectionQuestion</source>
        <extracomment>Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?</extracomment>
        <translation>Do you really want to disconnect the selected users?</translation>
    </message>
    <message>
        <source>UC_DeconnecterServeurHttpQuestion</source>
        <extracomment>Voulez-vous vraiment déconnecter le Serveur HTTP ?</extracomment>
        <translation>Do you really want to disconnect the HTTP Server?</translation>
    </message>
    <message>
        <source>UC_DeconnecterUtilisateurQuestion</source>
        <extracomment>Voulez-vous vraiment déconnecter l&apos;utilisateur</extracomment>
        <translation>Do you really want to disconnect the user</translation>
    </message>
    <message>
        <source>UC_Duree</source>
        <extracomment>Durée</extracomment>
        <translation>Duration</translation>
    </message>
    <message>
        <source>UC_Enseignant</source>
        <extracomment>Enseignant</extracomment>
        <translation>Teacher</translation>
    </message>
    <message>
        <source>UC_Etat</source>
        <extracomment>État</extracomment>
        <translation>State</translation>
    </message>
    <message>
        <source>UC_Jour</source>
        <extracomment>%1 jour</extracomment>
        <translation>%1 day</translation>
    </message>
    <message>
        <source>UC_Jours</source>
        <extracomment>%1 jours</extracomment>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>UC_LigneIllisible</source>
        <extracomment>???</extracomment>
        <translation>???</translation>
    </message>
    <message>
        <source>UC_MenuArticleRelais</source>
        <extracomment>le </extracomment>
        <translation>the </translation>
    </message>
    <message>
        <source>UC_MenuArticleUtilisateur</source>
        <extracomment>l&apos;utilisateur </extracomment>
        <translation>the user </translation>
    </message>
    <message>
        <source>UC_MenuDeconnecter</source>
        <extracomment>déconnecter </extracomment>
        <translation>disconnect </translation>
    </message>
    <message>
        <source>UC_MenuDeconnecterSelection</source>
        <extracomment>déconnecter les utilisateurs sélectionnés</extracomment>
        <translation>disconnect the selected users</translation>
    </message>
    <message>
        <source>UC_Mode</source>
        <extracomment>Mode</extracomment>
        <translation>Mode</translation>
    </message>
    <message>
        <source>UC_NomRelais</source>
        <extracomment>Relais</extracomment>
        <translation>Relay</translation>
    </message>
    <message>
        <source>UC_NonDisponible</source>
        <extracomment>Non disponible</extracomment>
        <translation>Not available</translation>
    </message>
    <message>
        <source>UC_Poste</source>
        <extracomment>Poste</extracomment>
        <translation>Computer</translation>
    </message>
    <message>
        <source>UC_RelaisAucuneConnexion</source>
        <extracomment>Relais (aucune connexion)</extracomment>
        <translation>Relay (no connection)</translation>
    </message>
    <message>
        <source>UC_RelaisConnexions</source>
        <extracomment>Relais (%1 connexions)</extracomment>
        <translation>Relay (%1 connections)</translation>
    </message>
    <message>
        <source>UC_RelaisUneConnexion</source>
        <extracomment>Relais (1 connexion)</extracomment>
        <translation>Relay (1 connection)</translation>
    </message>
    <message>
        <source>UC_SuffixeServeurNet</source>
        <extracomment>.net</extracomment>
        <translation>.net</translation>
    </message>
    <message>
        <source>UC_TitreListe</source>
        <extracomment>Liste des utilisateurs connectés</extracomment>
        <translation>List of the connected users</translation>
    </message>
    <message>
        <source>UC_Utilisateur</source>
        <extracomment>Utilisateur</extracomment>
        <translation>User</translation>
    </message>
    <message>
        <source>UC_VieScolaire</source>
        <extracomment>Vie scolaire</extracomment>
        <translation>School life</translation>
    </message>
    <message>
        <source>VA_Deverrouiller</source>
        <extracomment>Déverrouiller l&apos;accès à l&apos;application</extracomment>
        <translation>Unlock access to the application</translation>
    </message>
    <message>
        <source>VA_Minutes</source>
        <extracomment>%1 min</extracomment>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>VA_MotDePasseIncorrect</source>
        <extracomment>Mot de passe incorrect !</extracomment>
        <translation>Incorrect password!</translation>
    </message>
    <message>
        <source>VA_Verrouiller</source>
        <extracomment>Verrouiller l&apos;accès à l&apos;application</extracomment>
        <translation>Lock access to the application</translation>
    </message>
    <message>
        <source>ValeurHexadecimaleIncorrecte</source>
        <extracomment>Valeur héxadécimale incorrecte</extracomment>
        <translation>Incorrect hexadecimal value</translation>
    </message>
</context>
</TS>
