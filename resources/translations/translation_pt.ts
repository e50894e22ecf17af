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
</TS>
