// Test page of the desktop suite (served with --test-page). config.js, written by each test, sets
// window.configTeste before this runs.
window.ponteNoInicio = typeof window.kelvoraHost;

const config = window.configTeste ?? {};
const quadro = document.getElementById('quadro');
const doc = quadro.contentDocument;
doc.open();
doc.write('<p>CONTEUDO DO QUADRO</p>');
doc.close();

if (config.imprimir) {
  quadro.contentWindow.addEventListener('afterprint', () => {
    window.kelvoraHost.invoke('salvar_arquivo', { caminho: config.destino, conteudo: 'afterprint' });
  });
  // Printing blocks the page until the dialog closes; start it once the page is up.
  setTimeout(() => quadro.contentWindow.print(), 0);
}

// Storage across restarts without WebDriver: write a value, or report the stored one, through the bridge.
if (config.armazenar !== undefined) {
  localStorage.setItem('ostrevin:teste', config.armazenar);
  window.kelvoraHost.invoke('salvar_arquivo', { caminho: config.destino, conteudo: 'gravado' });
}
if (config.relatar) {
  window.kelvoraHost.invoke('salvar_arquivo', {
    caminho: config.destino,
    conteudo: `lido:${localStorage.getItem('ostrevin:teste')}`,
  });
}
