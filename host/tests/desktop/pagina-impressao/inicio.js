// Test only, run before the embedded page's own scripts: signs it in with the test's session, opens
// the test's order and, once its detail page is up, reports ready through the bridge and (for the
// formats of the print menu) picks the format from the menu as a person would.
(function () {
  const c = window.configInicio;
  if (!sessionStorage.getItem('impressao-teste')) {
    sessionStorage.setItem('impressao-teste', '1');
    localStorage.setItem(c.chave, c.sessao);
    location.hash = '#/os/' + c.ordem;
  }
  const titulo = 'OS nº ' + c.numero;
  const vigia = setInterval(function () {
    const h1 = document.querySelector('h1');
    if (!h1 || h1.textContent !== titulo) return;
    clearInterval(vigia);
    window.kelvoraHost.invoke('salvar_arquivo', { caminho: c.marca, conteudo: 'pronto' });
    if (!c.menu) return;
    document.querySelector('[aria-label="Outros formatos de impressão"]').click();
    const escolha = setInterval(function () {
      const item = Array.from(document.querySelectorAll('[role=menuitem]')).find(function (b) {
        return b.textContent.indexOf(c.menu) === 0;
      });
      if (!item) return;
      clearInterval(escolha);
      item.click();
    }, 50);
  }, 50);
})();
