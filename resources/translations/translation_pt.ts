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
        <source>PulseAudio latency</source>
        <translation>Latência PulseAudio</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latência</translation>
    </message>
    <message>
        <source>Latency in milliseconds</source>
        <translation>Latência em milissegundos</translation>
    </message>
    <message>
        <source>JACK
control</source>
        <translation>Controlo
JACK</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>JACK server</source>
        <translation>Servidor JACK</translation>
    </message>
    <message>
        <source>For PulseAudio (shared), samplerates of input and output have to be the same !</source>
        <translation>Para PulseAudio (partilhado), as taxas de amostragem de entrada e saída têm de ser iguais !</translation>
    </message>
    <message>
        <source>ALSA latency</source>
        <translation>Latência ALSA</translation>
    </message>
    <message>
        <source>No sound card found</source>
        <translation>Nenhuma placa de som encontrada</translation>
    </message>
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
        <source>The reply is larger than %1 MB.</source>
        <translation>A resposta é maior do que %1 MB.</translation>
    </message>
    <message>
        <source>The reply did not end within %1 s.</source>
        <translation>A resposta não terminou em %1 s.</translation>
    </message>
    <message>
        <source>The phonebook %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>Não foi possível guardar a lista %1.
O ficheiro no disco não foi alterado.</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>Erro ao guardar</translation>
    </message>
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
    <name>ChooseURL</name>
    <message>
        <source>Add phonebook from a URL</source>
        <translation>Adicionar lista telefónica a partir de um URL</translation>
    </message>
    <message>
        <source>url</source>
        <translation>URL</translation>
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
    <name>Edit</name>
    <message>
        <source>Save error</source>
        <translation>Erro ao guardar</translation>
    </message>
    <message>
        <source>The playlist %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>Não foi possível guardar a lista de reprodução %1.
O ficheiro no disco não foi alterado.</translation>
    </message>
    <message>
        <source>These files cannot be played or their path is too long (%1 bytes at most) and were not added:
%2</source>
        <translation>Estes ficheiros não podem ser reproduzidos ou o caminho é demasiado longo (no máximo %1 bytes) e não foram adicionados:
%2</translation>
    </message>
    <message>
        <source>The video of %1 cannot be saved</source>
        <translation>O vídeo de %1 não pode ser guardado</translation>
    </message>
    <message>
        <source>A playlist item's path holds %1 bytes at most:
%2</source>
        <translation>O caminho de um item da lista tem no máximo %1 bytes:
%2</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Mudar o nome</translation>
    </message>
    <message>
        <source>Create playlist</source>
        <translation>Criar lista de reprodução</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Ficheiro</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Publicar</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Adjust level in dB</source>
        <translation>Ajustar o nível em dB</translation>
    </message>
    <message>
        <source>to original file</source>
        <translation>para o ficheiro original</translation>
    </message>
    <message>
        <source>Open ...</source>
        <translation>Abrir ...</translation>
    </message>
    <message>
        <source>Save as..</source>
        <translation>Guardar como..</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Eliminar ficheiro</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Renderizar</translation>
    </message>
    <message>
        <source>DIRA</source>
        <translation>DIRA</translation>
    </message>
    <message>
        <source>AFT</source>
        <translation>AFT</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Aceitar</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Fade in</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Fade out</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inserir</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Reverter</translation>
    </message>
    <message>
        <source>Import file</source>
        <translation>Importar ficheiro</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Audio files (*.wav *.mp2 *.mp3 *.mus *.bwf);;Playlist (*.zpl)</source>
        <translation>Todos os ficheiros suportados (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Ficheiros de áudio (*.wav *.mp2 *.mp3 *.mus *.bwf);;Lista de reprodução (*.zpl)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Create a new playlist starting with </source>
        <translation>Criar uma nova lista de reprodução a começar por </translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>O ficheiro existe</translation>
    </message>
    <message>
        <source>Use </source>
        <translation>Usar </translation>
    </message>
    <message>
        <source>.zpl instead ?</source>
        <translation>.zpl em vez disso?</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Novo nome</translation>
    </message>
    <message>
        <source>Rename the playlist item</source>
        <translation>Mudar o nome do item da lista de reprodução</translation>
    </message>
    <message>
        <source>Rename the file</source>
        <translation>Mudar o nome do ficheiro</translation>
    </message>
    <message>
        <source>This file is referred to by 1 other file.
Delete both files ?</source>
        <translation>Este ficheiro é referido por 1 outro ficheiro.
Eliminar ambos os ficheiros?</translation>
    </message>
    <message>
        <source>This file is referred to by %1 other files.
Delete all files ?</source>
        <translation>Este ficheiro é referido por %1 outros ficheiros.
Eliminar todos os ficheiros?</translation>
    </message>
    <message>
        <source>File referral</source>
        <translation>Referência de ficheiro</translation>
    </message>
    <message>
        <source>Save the edited file to new file.</source>
        <translation>Guardar o ficheiro editado num novo ficheiro.</translation>
    </message>
    <message>
        <source>File Exists, Overwrite ?</source>
        <translation>O ficheiro existe, substituir?</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Erro de ficheiro</translation>
    </message>
    <message>
        <source>File cannot be saved</source>
        <translation>Não é possível guardar o ficheiro</translation>
    </message>
    <message>
        <source>Save the whole playlist to a new uncompressed wave file.</source>
        <translation>Guardar toda a lista de reprodução num novo ficheiro wave não comprimido.</translation>
    </message>
    <message>
        <source>Save the selected area to a new uncompressed wave file.</source>
        <translation>Guardar a área selecionada num novo ficheiro wave não comprimido.</translation>
    </message>
    <message>
        <source> instead ?</source>
        <translation> em vez disso?</translation>
    </message>
</context>
<context>
    <name>EditorCore</name>
    <message>
        <source>The selection could not be stored in the file (is the disk full?).
Your file is unchanged.</source>
        <translation>Não foi possível guardar a seleção no ficheiro (disco cheio?).
O seu ficheiro não foi alterado.</translation>
    </message>
    <message>
        <source>Accept level</source>
        <translation>Aceitar nível</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Fade in</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Fade out</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inserir</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Reverter</translation>
    </message>
    <message>
        <source>Undo (%1)</source>
        <translation>Anular (%1)</translation>
    </message>
    <message>
        <source>Redo (%1)</source>
        <translation>Refazer (%1)</translation>
    </message>
    <message>
        <source>Edit failed</source>
        <translation>A edição falhou</translation>
    </message>
    <message>
        <source>The edited version could not be written completely (is the disk full?).
Your file is unchanged.</source>
        <translation>Não foi possível escrever por completo a versão editada (o disco está cheio?).
O seu ficheiro não foi alterado.</translation>
    </message>
    <message>
        <source>The version before this edit could not be kept (is the disk full?).
Your file is unchanged.</source>
        <translation>Não foi possível guardar a versão anterior a esta edição (o disco está cheio?).
O seu ficheiro não foi alterado.</translation>
    </message>
    <message>
        <source>The edited version could not replace your file.
Your file is unchanged.</source>
        <translation>A versão editada não conseguiu substituir o seu ficheiro.
O seu ficheiro não foi alterado.</translation>
    </message>
    <message>
        <source>Undo failed</source>
        <translation>A anulação falhou</translation>
    </message>
    <message>
        <source>The current version could not be kept for Redo (is the disk full?).
Your file is unchanged.</source>
        <translation>Não foi possível guardar a versão atual para Refazer (o disco está cheio?).
O seu ficheiro não foi alterado.</translation>
    </message>
    <message>
        <source>The earlier version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>A versão anterior não conseguiu substituir o seu ficheiro.
O seu ficheiro e o seu histórico não foram alterados.</translation>
    </message>
    <message>
        <source>Redo failed</source>
        <translation>A reposição falhou</translation>
    </message>
    <message>
        <source>The current version could not be kept for Undo (is the disk full?).
Your file is unchanged.</source>
        <translation>Não foi possível guardar a versão atual para Anular (o disco está cheio?).
O seu ficheiro não foi alterado.</translation>
    </message>
    <message>
        <source>The undone version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>A versão anulada não conseguiu substituir o seu ficheiro.
O seu ficheiro e o seu histórico não foram alterados.</translation>
    </message>
    <message>
        <source>Discard all %1 edit steps and go back to the file as it was?</source>
        <translation>Descartar todos os %1 passos de edição e voltar ao ficheiro como estava?</translation>
    </message>
    <message>
        <source>Revert failed</source>
        <translation>A reversão falhou</translation>
    </message>
    <message>
        <source>The original version could not replace your file.
The edit history is kept.</source>
        <translation>A versão original não conseguiu substituir o seu ficheiro.
O histórico de edição é mantido.</translation>
    </message>
    <message>
        <source>Adjust level
%1 dB</source>
        <translation>Ajustar nível
%1 dB</translation>
    </message>
    <message>
        <source>Level&lt;br&gt;&lt;a href=&quot;level=0&quot;&gt;&lt;span style=&quot; text-decoration: none; color:#0000ff;&quot;&gt;%1 dB&lt;/span&gt;&lt;/a&gt;</source>
        <translation>Nível&lt;br&gt;&lt;a href=&quot;level=0&quot;&gt;&lt;span style=&quot; text-decoration: none; color:#0000ff;&quot;&gt;%1 dB&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Level
%1 dB</source>
        <translation>Nível
%1 dB</translation>
    </message>
    <message>
        <source>Action needed</source>
        <translation>Ação necessária</translation>
    </message>
    <message>
        <source>You have not applied the level-change yet</source>
        <translation>Ainda não aplicou a alteração de nível</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>Audio file import</source>
        <translation>Importação de ficheiro de áudio</translation>
    </message>
    <message>
        <source>What do you want to do ?</source>
        <translation>O que pretende fazer?</translation>
    </message>
    <message>
        <source>Import to Recordings</source>
        <translation>Importar para Gravações</translation>
    </message>
    <message>
        <source>Import for FT</source>
        <translation>Importar para FT</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>File import</source>
        <translation>Importação de ficheiro</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no audio that can be imported.</source>
        <translation>&quot;%1&quot; não contém áudio que possa ser importado.</translation>
    </message>
</context>
<context>
    <name>LiveBase</name>
    <message>
        <source>No camera: the call goes on without video</source>
        <translation>Sem câmara: a chamada continua sem vídeo</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Proteção do botão</translation>
    </message>
    <message>
        <source>This will stop the Live Stream.

Disconnect ?</source>
        <translation>Isto vai parar a emissão em direto.

Desligar?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Abrir ficheiro para reproduzir</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.bwf *.zpl);;Audio files (*.wav *.bwf);;Playlist (*.zpl)</source>
        <translation>Todos os ficheiros suportados (*.wav *.bwf *.zpl);;Ficheiros de áudio (*.wav *.bwf);;Lista de reprodução (*.zpl)</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Escolher ficheiro para gravar...</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>Nome do projeto</translation>
    </message>
    <message>
        <source>Construct a name for your new recordings:</source>
        <translation>Construa um nome para as suas novas gravações:</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Reproduzir de... prima aqui</translation>
    </message>
</context>
<context>
    <name>LiveWindow</name>
    <message>
        <source>No audio received</source>
        <translation>Nenhum áudio recebido</translation>
    </message>
    <message>
        <source>Zenu Live</source>
        <translation>Zenu Live</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Selecione uma estação...</translation>
    </message>
    <message>
        <source>Select a station</source>
        <translation>Selecionar uma estação</translation>
    </message>
    <message>
        <source>50:00</source>
        <translation>50:00</translation>
    </message>
    <message>
        <source>Invite guests via email</source>
        <translation>Convidar convidados por e-mail</translation>
    </message>
    <message>
        <source>Record to... press me</source>
        <translation>Gravar para... prima aqui</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Escolher ficheiro para gravar...</translation>
    </message>
    <message>
        <source>Choose file to record to</source>
        <translation>Escolher ficheiro para gravar</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Reproduzir de... prima aqui</translation>
    </message>
    <message>
        <source>Open file for playing...</source>
        <translation>Abrir ficheiro para reproduzir...</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Abrir ficheiro para reproduzir</translation>
    </message>
    <message>
        <source>OUT

IN</source>
        <translation>SAÍDA

ENTRADA</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Gravar</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproduzir</translation>
    </message>
    <message>
        <source>Mic on/transmit</source>
        <translation>Micro ligado/transmitir</translation>
    </message>
    <message>
        <source>Microphone on and transmit</source>
        <translation>Microfone ligado e a transmitir</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>Mute Bell</source>
        <translation>Silenciar campainha</translation>
    </message>
    <message>
        <source>Headphone level</source>
        <translation>Nível dos auscultadores</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>-20dB</source>
        <translation>-20dB</translation>
    </message>
    <message>
        <source>Headphone Mute/Unmute</source>
        <translation>Silenciar/ativar auscultadores</translation>
    </message>
    <message>
        <source>00:00:00</source>
        <translation>00:00:00</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Talk Back</source>
        <translation>Retorno</translation>
    </message>
    <message>
        <source>Dail Pad</source>
        <translation>Teclado de marcação</translation>
    </message>
    <message>
        <source>Mic level</source>
        <translation>Nível do micro</translation>
    </message>
    <message>
        <source>Microphone level</source>
        <translation>Nível do microfone</translation>
    </message>
    <message>
        <source>Switch Cue On/Off</source>
        <translation>Pré-escuta ligar/desligar</translation>
    </message>
    <message>
        <source>Pincode incorrect</source>
        <translation>Código PIN incorreto</translation>
    </message>
    <message>
        <source>Transmit warning</source>
        <translation>Aviso de transmissão</translation>
    </message>
    <message>
        <source>There is no codec destination set.
Waiting for a call...</source>
        <translation>Não está definido nenhum destino de codec.
À espera de uma chamada...</translation>
    </message>
    <message>
        <source>Connect error</source>
        <translation>Erro de ligação</translation>
    </message>
    <message>
        <source>Mic error</source>
        <translation>Erro do microfone</translation>
    </message>
    <message>
        <source>Tried to call </source>
        <translation>Tentou-se ligar para </translation>
    </message>
    <message>
        <source>Incoming call from: </source>
        <translation>Chamada recebida de: </translation>
    </message>
    <message>
        <source>Wrong user name or password.</source>
        <translation>Nome de utilizador ou palavra-passe incorretos.</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Sem resposta</translation>
    </message>
    <message>
        <source>
But that user is not online.</source>
        <translation>
Mas esse utilizador não está online.</translation>
    </message>
    <message>
        <source>
But that user cancelled the call.</source>
        <translation>
Mas esse utilizador cancelou a chamada.</translation>
    </message>
    <message>
        <source>
But that user is busy.</source>
        <translation>
Mas esse utilizador está ocupado.</translation>
    </message>
    <message>
        <source>
But that address cannot be reached.</source>
        <translation>
Mas esse endereço não pode ser alcançado.</translation>
    </message>
    <message>
        <source>
But that user refused the requested format.</source>
        <translation>
Mas esse utilizador recusou o formato pedido.</translation>
    </message>
    <message>
        <source>
But that user does not seem to exist.</source>
        <translation>
Mas esse utilizador parece não existir.</translation>
    </message>
    <message>
        <source>Call refused by SIP server.
Maybe you're not registered ?</source>
        <translation>Chamada recusada pelo servidor SIP.
Talvez não esteja registado?</translation>
    </message>
    <message>
        <source>Malformed response received.</source>
        <translation>Recebida uma resposta mal formada.</translation>
    </message>
    <message>
        <source>SIP Server down.</source>
        <translation>Servidor SIP em baixo.</translation>
    </message>
    <message>
        <source>Time out.
No input stream anymore.</source>
        <translation>Tempo esgotado.
Já não há fluxo de entrada.</translation>
    </message>
    <message>
        <source>SIP registering..</source>
        <translation>A registar no SIP..</translation>
    </message>
    <message>
        <source>SIP Server not known,</source>
        <translation>Servidor SIP desconhecido,</translation>
    </message>
    <message>
        <source>Can not register.
Maybe username or password wrong ?</source>
        <translation>Não é possível registar.
Talvez o nome de utilizador ou a palavra-passe estejam errados?</translation>
    </message>
    <message>
        <source>Mic Mute On/Off</source>
        <translation>Silenciar micro ligar/desligar</translation>
    </message>
    <message>
        <source>Headphone level
%1 dB</source>
        <translation>Nível dos auscultadores
%1 dB</translation>
    </message>
</context>
<context>
    <name>MicPopup</name>
    <message>
        <source>Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>CUE</source>
        <translation>PRÉ-ESCUTA</translation>
    </message>
    <message>
        <source>Pre output monitor</source>
        <translation>Monitor antes da saída</translation>
    </message>
    <message>
        <source>CUE POST OUTPUT FADER</source>
        <translation>PRÉ-ESCUTA APÓS FADER DE SAÍDA</translation>
    </message>
    <message>
        <source>Mute Microphone</source>
        <translation>Silenciar microfone</translation>
    </message>
    <message>
        <source>MUTE</source>
        <translation>MUDO</translation>
    </message>
    <message>
        <source>Lo Cut filter</source>
        <translation>Filtro de graves</translation>
    </message>
    <message>
        <source>LO CUT</source>
        <translation>CORTE GRAVES</translation>
    </message>
    <message>
        <source>Stereo or Mono input</source>
        <translation>Entrada estéreo ou mono</translation>
    </message>
    <message>
        <source>STEREO</source>
        <translation>ESTÉREO</translation>
    </message>
    <message>
        <source>Monitor level in dB</source>
        <translation>Nível do monitor em dB</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>CUE  LEVEL</source>
        <translation>NÍVEL  PRÉ-ESCUTA</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Sound File Player</source>
        <translation>Leitor de ficheiros de som</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>Pinned Files</source>
        <translation>Ficheiros fixados</translation>
    </message>
    <message>
        <source>Sort List</source>
        <translation>Ordenar lista</translation>
    </message>
    <message>
        <source>Play mode</source>
        <translation>Modo de reprodução</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Contentores</translation>
    </message>
    <message>
        <source>Sound Files</source>
        <translation>Ficheiros de som</translation>
    </message>
    <message>
        <source>Pinned files</source>
        <translation>Ficheiros fixados</translation>
    </message>
    <message>
        <source>Add Folder, Drive or Cloud</source>
        <translation>Adicionar pasta, unidade ou nuvem</translation>
    </message>
    <message>
        <source>Add container</source>
        <translation>Adicionar contentor</translation>
    </message>
    <message>
        <source>Remove Container</source>
        <translation>Remover contentor</translation>
    </message>
    <message>
        <source>Favorite Containers list</source>
        <translation>Lista de contentores favoritos</translation>
    </message>
    <message>
        <source>Sorting options</source>
        <translation>Opções de ordenação</translation>
    </message>
    <message>
        <source>File playing options</source>
        <translation>Opções de reprodução de ficheiros</translation>
    </message>
    <message>
        <source>Sound File list</source>
        <translation>Lista de ficheiros de som</translation>
    </message>
    <message>
        <source>Add to Pinned list</source>
        <translation>Adicionar à lista de fixados</translation>
    </message>
    <message>
        <source>Remove from Pinned list</source>
        <translation>Remover da lista de fixados</translation>
    </message>
    <message>
        <source>Pinned File list</source>
        <translation>Lista de ficheiros fixados</translation>
    </message>
    <message>
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Switch Solo On/Off : Only the file is heard</source>
        <translation>Solo ligar/desligar: só se ouve o ficheiro</translation>
    </message>
    <message>
        <source>Switch Solo On Off</source>
        <translation>Solo ligar desligar</translation>
    </message>
    <message>
        <source>Play level</source>
        <translation>Nível de reprodução</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproduzir</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>by Time</source>
        <translation>por hora</translation>
    </message>
    <message>
        <source>by Size</source>
        <translation>por tamanho</translation>
    </message>
    <message>
        <source>Reversed</source>
        <translation>Invertido</translation>
    </message>
    <message>
        <source>Play Mode</source>
        <translation>Modo de reprodução</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Duplo clique</translation>
    </message>
    <message>
        <source>Play - Stop</source>
        <translation>Reproduzir - Parar</translation>
    </message>
    <message>
        <source>Play on Hit</source>
        <translation>Reproduzir ao clicar</translation>
    </message>
    <message>
        <source>Loop - Stop</source>
        <translation>Repetir - Parar</translation>
    </message>
    <message>
        <source>Set:</source>
        <translation>Definir:</translation>
    </message>
    <message>
        <source>Set Alias</source>
        <translation>Definir alias</translation>
    </message>
    <message>
        <source>Set Shortkey</source>
        <translation>Definir tecla de atalho</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhuma</translation>
    </message>
    <message>
        <source>Add a wav file container</source>
        <translation>Adicionar um contentor de ficheiros wav</translation>
    </message>
    <message>
        <source>Play level
%1 dB</source>
        <translation>Nível de reprodução
%1 dB</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>File not found</source>
        <translation>Ficheiro não encontrado</translation>
    </message>
    <message>
        <source>Unsupported sample-rate.</source>
        <translation>Taxa de amostragem não suportada.</translation>
    </message>
    <message>
        <source>Only 16, 24 or 32-bit files allowed.</source>
        <translation>Só são permitidos ficheiros de 16, 24 ou 32 bits.</translation>
    </message>
    <message>
        <source>File error %1</source>
        <translation>Erro de ficheiro %1</translation>
    </message>
    <message>
        <source>Unsupported data Format %1</source>
        <translation>Formato de dados não suportado %1</translation>
    </message>
    <message>
        <source>Can not load playlist</source>
        <translation>Não é possível carregar a lista de reprodução</translation>
    </message>
    <message>
        <source>At least one file has %1</source>
        <translation>Pelo menos um ficheiro tem %1</translation>
    </message>
    <message>
        <source>Maybe a referred file doesn't exist?</source>
        <translation>Talvez um ficheiro referido não exista?</translation>
    </message>
    <message>
        <source>Can not load file</source>
        <translation>Não é possível carregar o ficheiro</translation>
    </message>
    <message>
        <source>Mic level
%1 dB</source>
        <translation>Nível do micro
%1 dB</translation>
    </message>
</context>
<context>
    <name>addstation</name>
    <message>
        <source>Edit station</source>
        <translation>Editar estação</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nome</translation>
    </message>
    <message>
        <source>The station's name in the phonebook.</source>
        <translation>O nome da estação na lista telefónica.</translation>
    </message>
    <message>
        <source>protocol</source>
        <translation>protocolo</translation>
    </message>
    <message>
        <source>RTP: plain RTP to IP:PORT. SC-RTP: the same stream sent over every active network interface, and over IPv4 and IPv6 where both ends allow. SIP (N/ACIP): a call through a SIP server or straight to the remote codec. SHOUTcast and Icecast: a stream to a streaming server.</source>
        <translation>RTP: RTP simples para IP:PORTA. SC-RTP: o mesmo fluxo enviado por cada interface de rede ativa, e por IPv4 e IPv6 onde ambos os lados o permitam. SIP (N/ACIP): uma chamada através de um servidor SIP ou diretamente para o codec remoto. SHOUTcast e Icecast: um fluxo para um servidor de streaming.</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>destino</translation>
    </message>
    <message>
        <source>RTP: IP:PORT or URL:PORT, or SRV: and a DNS SRV record. SIP: the remote codec's user part and the SIP server joined by @, or the codec alone. SHOUTcast and Icecast: IP:PORT or URL:PORT.</source>
        <translation>RTP: IP:PORTA ou URL:PORTA, ou SRV: e um registo DNS SRV. SIP: a parte de utilizador do codec remoto e o servidor SIP unidos por @, ou só o codec. SHOUTcast e Icecast: IP:PORTA ou URL:PORTA.</translation>
    </message>
    <message>
        <source>stun</source>
        <translation>stun</translation>
    </message>
    <message>
        <source>The STUN server, a URL or an address; used only for SIP.</source>
        <translation>O servidor STUN, um URL ou um endereço; usado apenas para SIP.</translation>
    </message>
    <message>
        <source>title</source>
        <translation>título</translation>
    </message>
    <message>
        <source>The stream title sent to the streaming server.</source>
        <translation>O título do fluxo enviado ao servidor de streaming.</translation>
    </message>
    <message>
        <source>user</source>
        <translation>utilizador</translation>
    </message>
    <message>
        <source>Your own log-on for SIP, SHOUTcast or Icecast.</source>
        <translation>O seu próprio início de sessão para SIP, SHOUTcast ou Icecast.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>password</source>
        <translation>palavra-passe</translation>
    </message>
    <message>
        <source>Your own password for SIP, SHOUTcast or Icecast.</source>
        <translation>A sua própria palavra-passe para SIP, SHOUTcast ou Icecast.</translation>
    </message>
    <message>
        <source>mount</source>
        <translation>ponto de montagem</translation>
    </message>
    <message>
        <source>The mount point on a SHOUTcast or Icecast server.</source>
        <translation>O ponto de montagem num servidor SHOUTcast ou Icecast.</translation>
    </message>
    <message>
        <source>answer</source>
        <translation>resposta</translation>
    </message>
    <message>
        <source>description</source>
        <translation>descrição</translation>
    </message>
    <message>
        <source>The stream description for SHOUTcast and Icecast.</source>
        <translation>A descrição do fluxo para SHOUTcast e Icecast.</translation>
    </message>
    <message>
        <source>format</source>
        <translation>formato</translation>
    </message>
    <message>
        <source>The format of the outgoing stream.</source>
        <translation>O formato do fluxo de saída.</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>canais</translation>
    </message>
    <message>
        <source>sample rate</source>
        <translation>taxa de amostragem</translation>
    </message>
    <message>
        <source>The sample rate of the outgoing stream.</source>
        <translation>A taxa de amostragem do fluxo de saída.</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>taxa de bits</translation>
    </message>
    <message>
        <source>The bit rate of the outgoing stream.</source>
        <translation>A taxa de bits do fluxo de saída.</translation>
    </message>
    <message>
        <source>frames</source>
        <translation>tramas</translation>
    </message>
    <message>
        <source>How many audio frames go into one packet. Each entry shows the gross bit rate Rb and the packets per second; fewer packets ease the network at a little more delay.</source>
        <translation>Quantas tramas de áudio vão num pacote. Cada entrada mostra a taxa de bits bruta Rb e os pacotes por segundo; menos pacotes aliviam a rede com um pouco mais de atraso.</translation>
    </message>
    <message>
        <source>jitter
buffer(ms)</source>
        <translation>buffer de
jitter (ms)</translation>
    </message>
    <message>
        <source>jitter buffer(ms)</source>
        <translation>buffer de jitter (ms)</translation>
    </message>
    <message>
        <source>Extra buffer for the returning stream only.</source>
        <translation>Buffer adicional só para o fluxo de retorno.</translation>
    </message>
    <message>
        <source>dynamic jitter
buffer(ms)</source>
        <translation>buffer de jitter
dinâmico (ms)</translation>
    </message>
    <message>
        <source>dynamic jitter buffer(ms)</source>
        <translation>buffer de jitter dinâmico (ms)</translation>
    </message>
    <message>
        <source>Dynamic buffer range for the returning stream only.</source>
        <translation>Intervalo de buffer dinâmico só para o fluxo de retorno.</translation>
    </message>
    <message>
        <source>Talk Back mode ( Push to Talk )</source>
        <translation>Modo de retorno ( premir para falar )</translation>
    </message>
    <message>
        <source>VIDEO</source>
        <translation>VÍDEO</translation>
    </message>
    <message>
        <source>Auto Record on</source>
        <translation>Gravação automática ligada</translation>
    </message>
    <message>
        <source>resolution</source>
        <translation>resolução</translation>
    </message>
    <message>
        <source>framerate</source>
        <translation>fotogramas por segundo</translation>
    </message>
    <message>
        <source>video bitrate</source>
        <translation>taxa de bits de vídeo</translation>
    </message>
    <message>
        <source>full frame
interval</source>
        <translation>intervalo de
fotograma completo</translation>
    </message>
    <message>
        <source>full frame interval</source>
        <translation>intervalo de fotograma completo</translation>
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
        <source>Add a station</source>
        <translation>Adicionar uma estação</translation>
    </message>
    <message>
        <source>The %1 is too long: a station keeps at most %2 bytes there.</source>
        <translation>O campo %1 é demasiado longo: uma estação guarda ali no máximo %2 bytes.</translation>
    </message>
</context>
<context>
    <name>choosename</name>
    <message>
        <source>Automated Begin</source>
        <translation>Início automático</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Automated End</source>
        <translation>Fim automático</translation>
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
        <source>None</source>
        <translation>Nenhuma</translation>
    </message>
    <message>
        <source>File Counter</source>
        <translation>Contador de ficheiros</translation>
    </message>
    <message>
        <source>DateTime stamp</source>
        <translation>Carimbo de data/hora</translation>
    </message>
    <message>
        <source>Use Project Name</source>
        <translation>Usar nome do projeto</translation>
    </message>
    <message>
        <source>Use Station Name</source>
        <translation>Usar nome da estação</translation>
    </message>
    <message>
        <source>Caller Id</source>
        <translation>Identificação do chamador</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Zenu Live</source>
        <translation>Zenu Live</translation>
    </message>
    <message>
        <source>Open file for playing...</source>
        <translation>Abrir ficheiro para reproduzir...</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Escolher ficheiro para gravar...</translation>
    </message>
    <message>
        <source>From a file</source>
        <translation>A partir de um ficheiro</translation>
    </message>
    <message>
        <source>From a URL</source>
        <translation>A partir de um URL</translation>
    </message>
    <message>
        <source>Add Station...</source>
        <translation>Adicionar estação...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Sound file Player</source>
        <translation>Leitor de ficheiros de som</translation>
    </message>
    <message>
        <source>Audio Editor</source>
        <translation>Editor de áudio</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Selecionar uma estação...</translation>
    </message>
    <message>
        <source>Select audio I/O...</source>
        <translation>Selecionar E/S de áudio...</translation>
    </message>
    <message>
        <source>Select video ...</source>
        <translation>Selecionar vídeo ...</translation>
    </message>
    <message>
        <source>Select video</source>
        <translation>Selecionar vídeo</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Opções...</translation>
    </message>
    <message>
        <source>Keyboard shortcuts ...</source>
        <translation>Atalhos de teclado ...</translation>
    </message>
    <message>
        <source>Edit keyboard shortcuts</source>
        <translation>Editar atalhos de teclado</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>available</source>
        <translation>disponível</translation>
    </message>
    <message>
        <source>away</source>
        <translation>ausente</translation>
    </message>
    <message>
        <source>on the phone</source>
        <translation>ao telefone</translation>
    </message>
    <message>
        <source>busy</source>
        <translation>ocupado</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Ficheiro</translation>
    </message>
    <message>
        <source>Add Phonebook</source>
        <translation>Adicionar lista telefónica</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Ferramentas</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Presença</translation>
    </message>
    <message>
        <source>Add phonebook from a file</source>
        <translation>Adicionar lista telefónica a partir de um ficheiro</translation>
    </message>
    <message>
        <source>csv Files (*.csv)</source>
        <translation>Ficheiros csv (*.csv)</translation>
    </message>
    <message>
        <source>Load PhoneBook</source>
        <translation>Carregar lista telefónica</translation>
    </message>
    <message>
        <source>Phone book loaded succesfully</source>
        <translation>Lista telefónica carregada com êxito</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Due to current system policies,&lt;br&gt;a recording can not be created at this location:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Please choose a different recording location in Options</source>
        <translation>Devido às políticas atuais do sistema,&lt;br&gt;não é possível criar uma gravação neste local:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Escolha outro local de gravação nas Opções</translation>
    </message>
</context>
<context>
    <name>KeyCommands</name>
    <message>
        <source>None</source>
        <translation>Nenhum</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproduzir</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Reproduzir/Pausa</translation>
    </message>
    <message>
        <source>Play/Stop</source>
        <translation>Reproduzir/Parar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Mic</source>
        <translation>Micro</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Gravar</translation>
    </message>
    <message>
        <source>Mic Volume up</source>
        <translation>Aumentar volume do micro</translation>
    </message>
    <message>
        <source>Mic Volume down</source>
        <translation>Diminuir volume do micro</translation>
    </message>
    <message>
        <source>HP Volume up</source>
        <translation>Aumentar volume dos auscultadores</translation>
    </message>
    <message>
        <source>HP Volume down</source>
        <translation>Diminuir volume dos auscultadores</translation>
    </message>
    <message>
        <source>Play Volume up</source>
        <translation>Aumentar volume de reprodução</translation>
    </message>
    <message>
        <source>Play Volume down</source>
        <translation>Diminuir volume de reprodução</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Seguinte</translation>
    </message>
    <message>
        <source>Recordings list</source>
        <translation>Lista de gravações</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Repor</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tecla</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Leitor</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Live Window</source>
        <translation>Janela em direto</translation>
    </message>
    <message>
        <source>Type in key. Combine with Ctrl or Alt.</source>
        <translation>Prima uma tecla. Combine com Ctrl ou Alt.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Ctrl+</source>
        <translation>Ctrl+</translation>
    </message>
    <message>
        <source>Alt+</source>
        <translation>Alt+</translation>
    </message>
    <message>
        <source>Keypad </source>
        <translation>Teclado numérico </translation>
    </message>
    <message>
        <source>Space-bar</source>
        <translation>Barra de espaço</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter (teclado)</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Cima</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Baixo</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>Page up</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>Page down</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Diminuir volume</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Aumentar volume</translation>
    </message>
    <message>
        <source>Media play</source>
        <translation>Multimédia: reproduzir</translation>
    </message>
    <message>
        <source>Media stop</source>
        <translation>Multimédia: parar</translation>
    </message>
    <message>
        <source>Media previous</source>
        <translation>Multimédia: anterior</translation>
    </message>
    <message>
        <source>Media next</source>
        <translation>Multimédia: seguinte</translation>
    </message>
    <message>
        <source>Media record</source>
        <translation>Multimédia: gravar</translation>
    </message>
    <message>
        <source>Media pause</source>
        <translation>Multimédia: pausa</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Classic</source>
        <translation>Clássico</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Cinzento</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Dourado</translation>
    </message>
    <message>
        <source>Grey 3D</source>
        <translation>Cinzento 3D</translation>
    </message>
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
        <source>The server stopped answering during the upload (nothing for %1 s)</source>
        <translation>O servidor deixou de responder durante o envio (nada durante %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering during the login (nothing for %1 s)</source>
        <translation>O servidor deixou de responder durante o início de sessão (nada durante %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering at the change to directory %1 (nothing for %2 s)</source>
        <translation>O servidor deixou de responder na mudança para a pasta %1 (nada durante %2 s)</translation>
    </message>
    <message>
        <source>The server %1 is no longer in the options</source>
        <translation>O servidor %1 já não está nas opções</translation>
    </message>
    <message>
        <source>Sends the whole file to %1</source>
        <translation>Envia o ficheiro inteiro para %1</translation>
    </message>
    <message>
        <source>Sends %1 to %2 (%3 s) to %4</source>
        <translation>Envia de %1 a %2 (%3 s) para %4</translation>
    </message>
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
        <source>No camera found</source>
        <translation>Nenhuma câmara encontrada</translation>
    </message>
    <message>
        <source>No DeckLink card found</source>
        <translation>Nenhuma placa DeckLink encontrada</translation>
    </message>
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
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>O endereço do servidor %1 não começa por https://: o utilizador e a palavra-passe só são enviados por uma ligação cifrada com um certificado verificado</translation>
    </message>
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
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>O endereço do servidor %1 não começa por https://: o utilizador e a palavra-passe só são enviados por uma ligação cifrada com um certificado verificado</translation>
    </message>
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
<context>
    <name>QTCamera</name>
    <message>
        <source>Camera not set</source>
        <translation>Câmara não definida</translation>
    </message>
</context>
<context>
    <name>ShowViewFinder</name>
    <message>
        <source>Camera</source>
        <translation>Câmara</translation>
    </message>
</context>
<context>
    <name>ViewFinder</name>
    <message>
        <source>Camera error</source>
        <translation>Erro da câmara</translation>
    </message>
</context>
<context>
    <name>x264thread</name>
    <message>
        <source>Queue to large to catchup</source>
        <translation>Fila demasiado longa para recuperar</translation>
    </message>
</context>
</TS>
