// Test only, run before the embedded page's own scripts: signs it in with the test's session, opens
// the settings and presses "Baixar" on the customers file as a person would.
(function () {
  const c = window.configInicio;
  if (!sessionStorage.getItem('exportacao-teste')) {
    sessionStorage.setItem('exportacao-teste', '1');
    localStorage.setItem(c.chave, c.sessao);
    location.hash = '#/configuracoes';
  }
  const vigia = setInterval(function () {
    const baixar = document.querySelector('button[aria-describedby="exportar-clientes"]');
    if (!baixar) {
      // The exports may sit behind their own section of the settings.
      const secao = Array.from(document.querySelectorAll('button')).find(function (b) {
        return b.textContent === 'Backup e importação' && b.getAttribute('aria-current') !== 'page';
      });
      if (secao) secao.click();
      return;
    }
    clearInterval(vigia);
    baixar.click();
  }, 50);
})();
