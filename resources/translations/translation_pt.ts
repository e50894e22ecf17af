<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>CLiveLib</name>
    <message>
        <source>Can not start video input, Maybe not connected ?</source>
        <translation>Não é possível iniciar a entrada de vídeo, talvez não esteja ligada?</translation>
    </message>
    <message>
        <source>Can not start audio I/O.
Please check the sample-rate or connections.
Input: %1
Output: %2</source>
        <translation>Não é possível iniciar a E/S de áudio.
Verifique a taxa de amostragem ou as ligações.
Entrada: %1
Saída: %2</translation>
    </message>
    <message>
        <source>Audio error</source>
        <translation>Erro de áudio</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Input: %2&lt;br&gt;Output: %3</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Entrada: %2&lt;br&gt;Saída: %3</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Livre</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Restante</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Disk space reached lower limit of %1m</source>
        <translation>O espaço em disco atingiu o limite mínimo de %1m</translation>
    </message>
</context>
<context>
    <name>Intake</name>
    <message>
        <source>Load as Phonebook: </source>
        <translation>Carregar como lista telefónica: </translation>
    </message>
    <message>
        <source>Backup data done</source>
        <translation>Cópia de segurança concluída</translation>
    </message>
    <message>
        <source>All Data Saved to:
%1</source>
        <translation>Todos os dados guardados em:
%1</translation>
    </message>
    <message>
        <source>Backup data error</source>
        <translation>Erro na cópia de segurança</translation>
    </message>
    <message>
        <source>Restore data</source>
        <translation>Restaurar dados</translation>
    </message>
    <message>
        <source>Are you sure to restore all data from:
%1</source>
        <translation>Restaurar mesmo todos os dados de:
%1</translation>
    </message>
    <message>
        <source>Restore data error</source>
        <translation>Erro ao restaurar os dados</translation>
    </message>
    <message>
        <source>Restore data done</source>
        <translation>Restauro concluído</translation>
    </message>
    <message>
        <source>All Data Restored

Application needs to restart</source>
        <translation>Todos os dados restaurados

O programa tem de reiniciar</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Added to station list:
</source>
        <translation>Adicionada à lista de estações:
</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>About Info</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Orvell</source>
        <translation>Orvell</translation>
    </message>
    <message>
        <source>&amp;copy; %1 Orvell. All rights reserved.</source>
        <translation>&amp;copy; %1 Orvell. Todos os direitos reservados.</translation>
    </message>
    <message>
        <source>ZENU Subscribe Build %1</source>
        <translation>ZENU Subscribe compilação %1</translation>
    </message>
    <message>
        <source>ZENU Subscribe V %1</source>
        <translation>ZENU Subscribe V %1</translation>
    </message>
</context>
<context>
    <name>asktocall</name>
    <message>
        <source>Dialog</source>
        <translation>Janela</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>callwarning</name>
    <message>
        <source>Dialog</source>
        <translation>Janela</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Pickup call</source>
        <translation>Atender chamada</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Rejeitar</translation>
    </message>
</context>
<context>
    <name>chooseaudioio</name>
    <message>
        <source>Select audio I/O</source>
        <translation>Selecionar E/S de áudio</translation>
    </message>
    <message>
        <source>Audio driver type</source>
        <translation>Tipo de controlador de áudio</translation>
    </message>
    <message>
        <source>Wasapi Latency</source>
        <translation>Latência Wasapi</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Input FS = 44100 Hz </source>
        <translation>FS entrada = 44100 Hz </translation>
    </message>
    <message>
        <source>Output FS = 44100 Hz </source>
        <translation>FS saída = 44100 Hz </translation>
    </message>
    <message>
        <source>ASIO device</source>
        <translation>Dispositivo ASIO</translation>
    </message>
    <message>
        <source>ASIO
Control Panel</source>
        <translation>ASIO
Painel de controlo</translation>
    </message>
    <message>
        <source>Input device</source>
        <translation>Dispositivo de entrada</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Estéreo</translation>
    </message>
    <message>
        <source>5.1 Surround</source>
        <translation>5.1 Surround</translation>
    </message>
    <message>
        <source>7.1 Surround</source>
        <translation>7.1 Surround</translation>
    </message>
    <message>
        <source>audio input list</source>
        <translation>lista de entradas de áudio</translation>
    </message>
    <message>
        <source>Input channel for mono stream:</source>
        <translation>Canal de entrada para fluxo mono:</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Left+Right</source>
        <translation>Esquerda+Direita</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Dispositivo de saída</translation>
    </message>
    <message>
        <source>audio output list</source>
        <translation>lista de saídas de áudio</translation>
    </message>
    <message>
        <source>Output channel:</source>
        <translation>Canal de saída:</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Ambos</translation>
    </message>
    <message>
        <source>Vela settings</source>
        <translation>Definições Vela</translation>
    </message>
    <message>
        <source>Open Vela Controller App</source>
        <translation>Abrir a aplicação Vela Controller</translation>
    </message>
    <message>
        <source>Vela Control</source>
        <translation>Controlo Vela</translation>
    </message>
    <message>
        <source>TARVO settings</source>
        <translation>Definições TARVO</translation>
    </message>
    <message>
        <source>Open Tarvo-D Controller app</source>
        <translation>Abrir a aplicação Tarvo-D Controller</translation>
    </message>
    <message>
        <source>TARVO-D Control</source>
        <translation>Controlo TARVO-D</translation>
    </message>
    <message>
        <source>Test Mic to Heaphones</source>
        <translation>Testar microfone nos auscultadores</translation>
    </message>
    <message>
        <source>QPushButton { height: 2em; background: transparent; border-width: 6px; border-radius: 6px; border-image: url(:/pushbuttongray) 6 6 6 6 stretch; }
QPushButton:disabled { border-image: url(:/pushbuttonoffgray) 6 6 6 6 stretch; }
QPushButton:checked { border-image: url(:/pushbuttonsel) 6 6 6 6 stretch; }
QPushButton:pressed { border-image: url(:/pushbuttonselh) 6 6 6 6 stretch; }</source>
        <translation>QPushButton { height: 2em; background: transparent; border-width: 6px; border-radius: 6px; border-image: url(:/pushbuttongray) 6 6 6 6 stretch; }
QPushButton:disabled { border-image: url(:/pushbuttonoffgray) 6 6 6 6 stretch; }
QPushButton:checked { border-image: url(:/pushbuttonsel) 6 6 6 6 stretch; }
QPushButton:pressed { border-image: url(:/pushbuttonselh) 6 6 6 6 stretch; }</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>LFE</source>
        <translation>LFE</translation>
    </message>
    <message>
        <source>SL</source>
        <translation>SL</translation>
    </message>
    <message>
        <source>SR</source>
        <translation>SR</translation>
    </message>
    <message>
        <source>SLs</source>
        <translation>SLs</translation>
    </message>
    <message>
        <source>SRs</source>
        <translation>SRs</translation>
    </message>
    <message>
        <source>SLr</source>
        <translation>SLr</translation>
    </message>
    <message>
        <source>SRr</source>
        <translation>SRr</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>desativado</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>removido</translation>
    </message>
    <message>
        <source>unplugged</source>
        <translation>desligado</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>device</source>
        <translation>dispositivo</translation>
    </message>
    <message>
        <source>input</source>
        <translation>entrada</translation>
    </message>
    <message>
        <source>output</source>
        <translation>saída</translation>
    </message>
    <message>
        <source>Your currently selected audio %1 is %2:
%3</source>
        <translation>O %1 de áudio selecionado está %2:
%3</translation>
    </message>
    <message>
        <source>ASIO</source>
        <translation>ASIO</translation>
    </message>
    <message>
        <source>! Input FS = %1 Hz</source>
        <translation>! FS entrada = %1 Hz</translation>
    </message>
    <message>
        <source>! Output FS = %1 Hz</source>
        <translation>! FS saída = %1 Hz</translation>
    </message>
    <message>
        <source>Samplerates not Equal</source>
        <translation>Taxas de amostragem diferentes</translation>
    </message>
    <message>
        <source>For Wasapi Shared, samplerates of input and output have to be the same !</source>
        <translation>Com Wasapi Shared, as taxas de entrada e saída têm de ser iguais!</translation>
    </message>
</context>
<context>
    <name>choosestation</name>
    <message>
        <source>Select a station</source>
        <translation>Selecionar uma estação</translation>
    </message>
    <message>
        <source>New..</source>
        <translation>Nova..</translation>
    </message>
    <message>
        <source>new</source>
        <translation>nova</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>eliminar</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>limpar</translation>
    </message>
    <message>
        <source>station list</source>
        <translation>lista de estações</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Unsupported codec</source>
        <translation>Codec não suportado</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Last used</source>
        <translation>Última utilização</translation>
    </message>
    <message>
        <source>Delete Station</source>
        <translation>Eliminar estação</translation>
    </message>
    <message>
        <source>Removing &quot;%1&quot;,
Are you sure ?</source>
        <translation>A remover &quot;%1&quot;,
tem a certeza?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Open error</source>
        <translation>Erro ao abrir</translation>
    </message>
    <message>
        <source>Phonebook URL</source>
        <translation>URL da lista telefónica</translation>
    </message>
    <message>
        <source>Download error</source>
        <translation>Erro de transferência</translation>
    </message>
    <message>
        <source>Too many redirections</source>
        <translation>Demasiados redirecionamentos</translation>
    </message>
    <message>
        <source>Incorrect Phonebook type</source>
        <translation>Tipo de lista telefónica incorreto</translation>
    </message>
    <message>
        <source>Filename error</source>
        <translation>Erro no nome do ficheiro</translation>
    </message>
    <message>
        <source>Can not overwrite local phonebook.
Please rename it on your webserver.</source>
        <translation>Não é possível substituir a lista telefónica local.
Mude-lhe o nome no seu servidor web.</translation>
    </message>
    <message>
        <source>Cannot be deciphered</source>
        <translation>Não é possível decifrar</translation>
    </message>
    <message>
        <source>The stored key cannot read this phonebook now; it is kept and read again at the next start.</source>
        <translation>A chave guardada não consegue ler esta lista telefónica agora; ela é mantida e lida de novo no próximo arranque.</translation>
    </message>
</context>
<context>
    <name>stationpincode</name>
    <message>
        <source>Enter Code</source>
        <translation>Introduzir código</translation>
    </message>
    <message>
        <source>Station Name</source>
        <translation>Nome da estação</translation>
    </message>
    <message>
        <source>Enter today's password for the station:</source>
        <translation>Introduza a palavra-passe de hoje para a estação:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>xplatform</name>
    <message>
        <source>Incoming call from:
</source>
        <translation>Chamada recebida de:
</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Ecrã</translation>
    </message>
    <message>
        <source>Light Theme</source>
        <translation>Tema claro</translation>
    </message>
    <message>
        <source>Dark Theme</source>
        <translation>Tema escuro</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Large Clock Display</source>
        <translation>Relógio grande</translation>
    </message>
    <message>
        <source>Status light</source>
        <translation>Luz de estado</translation>
    </message>
    <message>
        <source>Audio In</source>
        <translation>Entrada de áudio</translation>
    </message>
    <message>
        <source>Microphone Fader  lock</source>
        <translation>Bloquear fader do microfone</translation>
    </message>
    <message>
        <source>Microphone Fader as Level Control</source>
        <translation>Fader do microfone como controlo de nível</translation>
    </message>
    <message>
        <source>Mic Mute instead of Cue</source>
        <translation>Silenciar microfone em vez de pré-escuta</translation>
    </message>
    <message>
        <source>Fader control integration</source>
        <translation>Integração do controlo de fader</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Ligação</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Proteção de botões</translation>
    </message>
    <message>
        <source>Auto Connect on Startup</source>
        <translation>Ligar automaticamente ao iniciar</translation>
    </message>
    <message>
        <source>Display network jitter meters</source>
        <translation>Mostrar medidores de jitter da rede</translation>
    </message>
    <message>
        <source>Connection Lost Alert:</source>
        <translation>Alerta de ligação perdida:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
    </message>
    <message>
        <source>at 1 second loss</source>
        <translation>com 1 segundo de perda</translation>
    </message>
    <message>
        <source>at 2 seconds</source>
        <translation>com 2 segundos</translation>
    </message>
    <message>
        <source>at 3 seconds</source>
        <translation>com 3 segundos</translation>
    </message>
    <message>
        <source>at 4 seconds</source>
        <translation>com 4 segundos</translation>
    </message>
    <message>
        <source>at 5 seconds</source>
        <translation>com 5 segundos</translation>
    </message>
    <message>
        <source>Network interface</source>
        <translation>Interface de rede</translation>
    </message>
    <message>
        <source>Call forward automatically</source>
        <translation>Reencaminhar chamadas automaticamente</translation>
    </message>
    <message>
        <source>number On</source>
        <translation>Número ativar</translation>
    </message>
    <message>
        <source>number Off</source>
        <translation>Número desativar</translation>
    </message>
    <message>
        <source>Logging level</source>
        <translation>Nível de registo</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Erros</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Keep days</source>
        <translation>Dias a manter</translation>
    </message>
    <message>
        <source>Log files Base Location :</source>
        <translation>Localização base dos ficheiros de registo:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>Configuração</translation>
    </message>
    <message>
        <source>User Data:</source>
        <translation>Dados do utilizador:</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Cópia de segurança</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Idioma:</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Procurar atualizações automaticamente</translation>
    </message>
    <message>
        <source>Default Phonebook:</source>
        <translation>Lista telefónica predefinida:</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>user</source>
        <translation>utilizador</translation>
    </message>
    <message>
        <source>password</source>
        <translation>palavra-passe</translation>
    </message>
    <message>
        <source>Load now</source>
        <translation>Carregar agora</translation>
    </message>
    <message>
        <source>Reload at startup</source>
        <translation>Recarregar ao iniciar</translation>
    </message>
    <message>
        <source>Load Configuration</source>
        <translation>Carregar configuração</translation>
    </message>
    <message>
        <source>Reload remote configuration</source>
        <translation>Recarregar configuração remota</translation>
    </message>
    <message>
        <source>Last loaded:</source>
        <translation>Último carregamento:</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Gravação</translation>
    </message>
    <message>
        <source>Recording location:</source>
        <translation>Localização da gravação:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Escolher...</translation>
    </message>
    <message>
        <source>Recording Mode:</source>
        <translation>Modo de gravação:</translation>
    </message>
    <message>
        <source>Recording Channels:</source>
        <translation>Canais de gravação:</translation>
    </message>
    <message>
        <source>as Station</source>
        <translation>como a estação</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Estéreo</translation>
    </message>
    <message>
        <source>Recording Format:</source>
        <translation>Formato de gravação:</translation>
    </message>
    <message>
        <source>16 bit</source>
        <translation>16 bits</translation>
    </message>
    <message>
        <source>24 bit</source>
        <translation>24 bits</translation>
    </message>
    <message>
        <source>Auto Record</source>
        <translation>Gravação automática</translation>
    </message>
    <message>
        <source>Auto load recordings for Playing</source>
        <translation>Carregar gravações automaticamente para reprodução</translation>
    </message>
    <message>
        <source>Auto play recordings</source>
        <translation>Reproduzir gravações automaticamente</translation>
    </message>
    <message>
        <source>Edit Fade Type:</source>
        <translation>Tipo de desvanecimento na edição:</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Logarítmico</translation>
    </message>
    <message>
        <source>dB Log</source>
        <translation>Logarítmico em dB</translation>
    </message>
    <message>
        <source>SIP</source>
        <translation>SIP</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identidade</translation>
    </message>
    <message>
        <source>SIP server</source>
        <translation>Servidor SIP</translation>
    </message>
    <message>
        <source>displayname</source>
        <translation>nome apresentado</translation>
    </message>
    <message>
        <source>Use extra identities for incoming calls</source>
        <translation>Usar identidades adicionais para chamadas recebidas</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Novo</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nome</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;user&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;utilizador&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;password&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;palavra-passe&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;SIP server&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Servidor SIP&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Dial number input</source>
        <translation>Introdução do número</translation>
    </message>
    <message>
        <source>Use IPV6 when available</source>
        <translation>Usar IPv6 quando disponível</translation>
    </message>
    <message>
        <source>Auto answer</source>
        <translation>Atendimento automático</translation>
    </message>
    <message>
        <source>rtp port</source>
        <translation>porta RTP</translation>
    </message>
    <message>
        <source>Framing timeout</source>
        <translation>Tempo limite de trama</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 segundo</translation>
    </message>
    <message>
        <source>2 seconds</source>
        <translation>2 segundos</translation>
    </message>
    <message>
        <source>3 seconds</source>
        <translation>3 segundos</translation>
    </message>
    <message>
        <source>4 seconds</source>
        <translation>4 segundos</translation>
    </message>
    <message>
        <source>5 seconds</source>
        <translation>5 segundos</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Presença</translation>
    </message>
    <message>
        <source>Which stations</source>
        <translation>Que estações</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Envio</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>New Server</source>
        <translation>Novo servidor</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Remover servidor</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>directory</source>
        <translation>pasta</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>repórter</translation>
    </message>
    <message>
        <source>country code</source>
        <translation>código do país</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>organização</translation>
    </message>
    <message>
        <source>author</source>
        <translation>autor</translation>
    </message>
    <message>
        <source>id</source>
        <translation>id</translation>
    </message>
    <message>
        <source>DIRA archive</source>
        <translation>Arquivo DIRA</translation>
    </message>
    <message>
        <source>FT</source>
        <translation>FT</translation>
    </message>
    <message>
        <source>Given name</source>
        <translation>Nome próprio</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Surname&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Apelido&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Telephone&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Telefone&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Story</source>
        <translation>Peça</translation>
    </message>
    <message>
        <source>Cloud Destination</source>
        <translation>Destino na nuvem</translation>
    </message>
    <message>
        <source>FTP Destination</source>
        <translation>Destino FTP</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>UPnP</source>
        <translation>UPnP</translation>
    </message>
    <message>
        <source>Opens the ports on the router</source>
        <translation>Abre as portas no router</translation>
    </message>
    <message>
        <source>Instance</source>
        <translation>Instância</translation>
    </message>
    <message>
        <source>as title</source>
        <translation>como título</translation>
    </message>
    <message>
        <source>as tag</source>
        <translation>como etiqueta</translation>
    </message>
    <message>
        <source>Snap to grid</source>
        <translation>Ajustar à grelha</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testar</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Audio input direct</source>
        <translation>Entrada de áudio direta</translation>
    </message>
    <message>
        <source>OUT stream</source>
        <translation>Fluxo de SAÍDA</translation>
    </message>
    <message>
        <source>IN stream</source>
        <translation>Fluxo de ENTRADA</translation>
    </message>
    <message>
        <source>OUT and IN stream Mix</source>
        <translation>Mistura dos fluxos de SAÍDA e ENTRADA</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate channels</source>
        <translation>Fluxos de SAÍDA e ENTRADA em canais separados</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate files</source>
        <translation>Fluxos de SAÍDA e ENTRADA em ficheiros separados</translation>
    </message>
    <message>
        <source>Last 5 Connected</source>
        <translation>As últimas 5 ligadas</translation>
    </message>
    <message>
        <source>The rtp port &quot;%1&quot; is not a port number from 1 to 65535.</source>
        <translation>A porta RTP «%1» não é um número de porta de 1 a 65535.</translation>
    </message>
    <message>
        <source>System Locale (%1)</source>
        <translation>Idioma do sistema (%1)</translation>
    </message>
    <message>
        <source>Choose Log files base location for all Instances</source>
        <translation>Escolher a localização base dos registos para todas as instâncias</translation>
    </message>
    <message>
        <source>Choose location to record to</source>
        <translation>Escolher onde gravar</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>A carregar...</translation>
    </message>
    <message>
        <source>Choose Cloud Directory</source>
        <translation>Escolher pasta na nuvem</translation>
    </message>
</context>
<context>
    <name>Upload</name>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>nome do ficheiro</translation>
    </message>
    <message>
        <source>server</source>
        <translation>servidor</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>codec</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>taxa de bits</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>Ficheiro BWF</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>repórter</translation>
    </message>
    <message>
        <source>description</source>
        <translation>descrição</translation>
    </message>
    <message>
        <source>country</source>
        <translation>país</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>organização</translation>
    </message>
    <message>
        <source>department</source>
        <translation>departamento</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>O caminho do ficheiro é demasiado longo (256 bytes ou mais): %1</translation>
    </message>
    <message>
        <source>Enter a file name</source>
        <translation>Introduza um nome de ficheiro</translation>
    </message>
    <message>
        <source>The file name must not contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>O nome do ficheiro não pode conter «/», «\» nem «..»</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>Não é possível criar o ficheiro a transferir</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Nada para converter</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>A criar o ficheiro: </translation>
    </message>
    <message>
        <source>No valid sample rate</source>
        <translation>Nenhuma frequência de amostragem válida</translation>
    </message>
    <message>
        <source>A transfer is running</source>
        <translation>Está a decorrer uma transferência</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Parado</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>A ligar...</translation>
    </message>
    <message>
        <source>Can not connect</source>
        <translation>Não é possível ligar</translation>
    </message>
    <message>
        <source>The host key of %1 has changed (now %2); the upload is refused. Remove the old key from %3 only if the server&apos;s key was really replaced.</source>
        <translation>A chave do anfitrião %1 mudou (agora %2); o envio é recusado. Remova a chave antiga de %3 apenas se a chave do servidor foi realmente substituída.</translation>
    </message>
    <message>
        <source>The server %1 is not known yet. Its host key fingerprint is
%2
Trust this key?</source>
        <translation>O servidor %1 ainda não é conhecido. A impressão digital da chave do anfitrião é
%2
Confiar nesta chave?</translation>
    </message>
    <message>
        <source>The host key of %1 was not accepted</source>
        <translation>A chave do anfitrião %1 não foi aceite</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>Não é possível iniciar sessão</translation>
    </message>
    <message>
        <source>Can not start SFTP</source>
        <translation>Não é possível iniciar o SFTP</translation>
    </message>
    <message>
        <source>Can not change to directory </source>
        <translation>Não é possível mudar para a pasta </translation>
    </message>
    <message>
        <source>Uploading: </source>
        <translation>A enviar: </translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Can not start uploading</source>
        <translation>Não é possível iniciar o envio</translation>
    </message>
    <message>
        <source>Upload ready: </source>
        <translation>Envio concluído: </translation>
    </message>
    <message>
        <source>FTP cancelled</source>
        <translation>FTP cancelado</translation>
    </message>
    <message>
        <source>FTP error: </source>
        <translation>Erro de FTP: </translation>
    </message>
    <message>
        <source>FTP error</source>
        <translation>Erro de FTP</translation>
    </message>
    <message>
        <source>Error creating Video Audio part</source>
        <translation>Erro ao criar a parte de vídeo e áudio</translation>
    </message>
    <message>
        <source>FTP error: Cannot create/open the video file</source>
        <translation>Erro de FTP: não é possível criar/abrir o ficheiro de vídeo</translation>
    </message>
</context>
<context>
    <name>archive</name>
    <message>
        <source>Nothing to convert</source>
        <translation>Nada para converter</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>Não é possível criar o ficheiro a transferir</translation>
    </message>
</context>
<context>
    <name>choosevideoio</name>
    <message>
        <source>Choose Video</source>
        <translation>Escolher vídeo</translation>
    </message>
    <message>
        <source>Input Driver</source>
        <translation>Controlador de entrada</translation>
    </message>
    <message>
        <source>video input list</source>
        <translation>lista de entradas de vídeo</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolução</translation>
    </message>
    <message>
        <source>resolution selection</source>
        <translation>seleção da resolução</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>framerate selection</source>
        <translation>seleção da taxa de fotogramas</translation>
    </message>
    <message>
        <source>If the picture is upside down</source>
        <translation>Se a imagem estiver de pernas para o ar</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Inverter na vertical</translation>
    </message>
    <message>
        <source>Mirror for Front Cameras</source>
        <translation>Espelho para câmaras frontais</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>Inverter na horizontal</translation>
    </message>
    <message>
        <source>Output Driver</source>
        <translation>Controlador de saída</translation>
    </message>
    <message>
        <source>video output list</source>
        <translation>lista de saídas de vídeo</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Saída</translation>
    </message>
</context>
<context>
    <name>swupdate</name>
    <message>
        <source>Update</source>
        <translation>Atualização</translation>
    </message>
    <message>
        <source>A newer version of Zenu Live is available: 1.1.7
Do you want to quit Zenu Live and download this latest version ?
After downloading you can install Zenu Live over the old one.
Version history:</source>
        <translation>Está disponível uma versão mais recente do Zenu Live: 1.1.7
Deseja sair do Zenu Live e transferir esta versão mais recente?
Depois de transferir pode instalar o Zenu Live sobre a versão antiga.
Histórico de versões:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Transferir</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Ignorar esta versão</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
%3
Version history since your version %4:</source>
        <translation>Está disponível uma versão mais recente de %1: %2
%3
Histórico de versões desde a sua versão %4:</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
Version history since your version %3:</source>
        <translation>Está disponível uma versão mais recente de %1: %2
Histórico de versões desde a sua versão %3:</translation>
    </message>
</context>
<context>
    <name>uploadAFT</name>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Rechteinhaber</source>
        <translation>Titular dos direitos</translation>
    </message>
    <message>
        <source>Beitragstyp</source>
        <translation>Tipo de peça</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comentário</translation>
    </message>
    <message>
        <source>Bearbeiter</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>VSat</source>
        <translation>VSat</translation>
    </message>
    <message>
        <source>Themenkennung</source>
        <translation>Identificador do tema</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>Informat</source>
        <translation>Formato de entrada</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>Ficheiro BWF</translation>
    </message>
    <message>
        <source>Aufnahmeort</source>
        <translation>Local de gravação</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Prioridade</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Ressort</source>
        <translation>Secção</translation>
    </message>
    <message>
        <source>Verteiler</source>
        <translation>Distribuidor</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Zieltabelle</source>
        <translation>Tabela de destino</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nome do ficheiro</translation>
    </message>
    <message>
        <source>RA-Zieltabelle</source>
        <translation>Tabela de destino RA</translation>
    </message>
    <message>
        <source>Audiocodec</source>
        <translation>Codec de áudio</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Taxa de bits</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fill in the details of the server/codec you want to connect to.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Preencha os dados do servidor/codec ao qual pretende ligar-se.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Set the protocol to use.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Defina o protocolo a utilizar.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>O caminho do ficheiro é demasiado longo (256 bytes ou mais): %1</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Ficheiro carregado</translation>
    </message>
    <message>
        <source>No permission for this table.&lt;br&gt;Please contact support.</source>
        <translation>Sem permissão para esta tabela.&lt;br&gt;Contacte o suporte.</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Parado</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Nada para converter</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>O nome do ficheiro não pode estar vazio nem conter «/», «\» ou «..»</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>A criar o ficheiro: </translation>
    </message>
    <message>
        <source>Not logged in: the file was not sent</source>
        <translation>Sessão não iniciada: o ficheiro não foi enviado</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>A ligar</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>A enviar</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>A obter o histórico...</translation>
    </message>
    <message>
        <source>Error at registering upload</source>
        <translation>Erro ao registar o envio</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>Pronto!</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Erro no envio: %1, estado: %2</translation>
    </message>
    <message>
        <source>Registering upload</source>
        <translation>A registar o envio</translation>
    </message>
    <message>
        <source>Can not get transaction ID</source>
        <translation>Não é possível obter o ID da transação</translation>
    </message>
    <message>
        <source>SSL certificate error:
</source>
        <translation>Erro de certificado SSL:
</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>Não é possível iniciar sessão</translation>
    </message>
    <message>
        <source>Logged in</source>
        <translation>Sessão iniciada</translation>
    </message>
</context>
<context>
    <name>uploadDIRA</name>
    <message>
        <source>DIRA</source>
        <translation>DIRA</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>nome do ficheiro</translation>
    </message>
    <message>
        <source>box</source>
        <translation>caixa</translation>
    </message>
    <message>
        <source>title</source>
        <translation>título</translation>
    </message>
    <message>
        <source>description</source>
        <translation>descrição</translation>
    </message>
    <message>
        <source>remarks</source>
        <translation>observações</translation>
    </message>
    <message>
        <source>BWF</source>
        <translation>BWF</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>Ficheiro BWF</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>codec</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>taxa de bits</translation>
    </message>
    <message>
        <source>destinations</source>
        <translation>destinos</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Caixa</translation>
    </message>
    <message>
        <source>Last change</source>
        <translation>Última alteração</translation>
    </message>
    <message>
        <source>Upload status</source>
        <translation>Estado do envio</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>O caminho do ficheiro é demasiado longo (256 bytes ou mais): %1</translation>
    </message>
    <message>
        <source>No DIRA server address in the options</source>
        <translation>Nenhum endereço de servidor DIRA nas opções</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Nada para converter</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>O nome do ficheiro não pode estar vazio nem conter «/», «\» ou «..»</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>A criar o ficheiro: </translation>
    </message>
    <message>
        <source>Creating box...</source>
        <translation>A criar a caixa...</translation>
    </message>
    <message>
        <source>Send file metadata...</source>
        <translation>A enviar os metadados do ficheiro...</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>A ligar</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>A enviar</translation>
    </message>
    <message>
        <source>Finishing upload...</source>
        <translation>A concluir o envio...</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>A obter o histórico...</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Erro no envio: %1, estado: %2</translation>
    </message>
    <message>
        <source>Error at uploading</source>
        <translation>Erro no envio</translation>
    </message>
    <message>
        <source>Error at finishing box</source>
        <translation>Erro ao concluir a caixa</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>Pronto!</translation>
    </message>
    <message>
        <source>Error at creating box</source>
        <translation>Erro ao criar a caixa</translation>
    </message>
    <message>
        <source>Error at post file metadata</source>
        <translation>Erro ao enviar os metadados do ficheiro</translation>
    </message>
    <message>
        <source>Error at getting destinations:%1, status:%2</source>
        <translation>Erro ao obter os destinos: %1, estado: %2</translation>
    </message>
    <message>
        <source>Error at history:%1, status:%2</source>
        <translation>Erro no histórico: %1, estado: %2</translation>
    </message>
</context>
</TS>
