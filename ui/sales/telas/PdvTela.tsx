import { useEffect, useRef, useState } from 'react';
import { Link } from 'react-router-dom';
import { traduzirErro } from '../../core/erros';
import { idDoEnvio } from '../../core/umaVez';
import type { FormaPagamento } from '../../core/vocabulario';
import { buscarProdutos, produtoPorCodigo } from '../api/produtos';
import { registrarVenda } from '../api/registrarVenda';
import { Carrinho } from '../componentes/Carrinho';
import { ResultadosBusca } from '../componentes/ResultadosBusca';
import { VendaRegistrada, type Registrada } from '../componentes/VendaRegistrada';
import { Alerta } from '../kit';
import { useBuscaBalcao } from '../pdv/useBuscaBalcao';
import { decidirBipe, type ListaBusca } from '../regras/bipe';
import {
  adicionar,
  centavosDoCampo,
  mudarPreco,
  mudarQuantidade,
  tirar,
  totais as calcularTotais,
  type LinhaCarrinho,
} from '../regras/carrinho';

/** "/pdv": selling at the counter, built for the barcode reader (a code and Enter). */
export function PdvTela() {
  const [texto, setTexto] = useState('');
  const [carrinho, setCarrinho] = useState<LinhaCarrinho[]>([]);
  const [desconto, setDesconto] = useState('');
  const [forma, setForma] = useState<FormaPagamento>('pix');
  const [pago, setPago] = useState(true);
  const [erro, setErro] = useState<string | null>(null);
  const [registrando, setRegistrando] = useState(false);
  const [registrada, setRegistrada] = useState<Registrada | null>(null);
  const campo = useRef<HTMLInputElement>(null);
  // Scans are looked up one after another, in the order they came.
  const fila = useRef<Promise<void>>(Promise.resolve());
  // Set before the call: a second click lands before `disabled` is rendered.
  const enviando = useRef(false);
  const [idDaVenda] = useState(idDoEnvio);

  const { lista, mostrar } = useBuscaBalcao(texto, registrada === null);
  const totais = calcularTotais(carrinho, centavosDoCampo(desconto));

  function focar() {
    campo.current?.focus();
    campo.current?.select();
  }

  // On opening and on each new sale.
  useEffect(() => {
    if (!registrada) focar();
  }, [registrada]);

  async function bipar(codigo: string, listaNaHora: ListaBusca) {
    const exato = await produtoPorCodigo(codigo).catch(() => null);
    let decisao = decidirBipe(codigo, exato, listaNaHora);
    if (decisao.acao === 'buscar') {
      const linhas = await buscarProdutos(codigo).catch(() => []);
      decisao = decidirBipe(codigo, null, { texto: codigo, linhas });
    }
    if (decisao.acao === 'adicionar') {
      setCarrinho((c) => adicionar(c, decisao.item));
      // Focus only: the field may already hold the start of the next scan, which a selection would eat.
      campo.current?.focus();
      return;
    }
    // Nothing with that code: it comes back to the field, unless the next scan is already there.
    if (campo.current && campo.current.value === '') {
      setTexto(codigo);
      mostrar({ texto: codigo, linhas: [] });
      focar();
    }
  }

  function aoTeclar(e: React.KeyboardEvent<HTMLInputElement>) {
    if (e.key !== 'Enter') return;
    e.preventDefault();
    const codigo = e.currentTarget.value.trim();
    if (!codigo) return;
    // Out of the field at once: a reader ending in CR LF sends a second Enter, and the next code
    // may be typed before this one is answered.
    setTexto('');
    const listaNaHora = lista;
    fila.current = fila.current.then(() => bipar(codigo, listaNaHora));
  }

  function novaVenda() {
    setCarrinho([]);
    setDesconto('');
    setErro(null);
    setRegistrada(null);
    setPago(true);
    setTexto('');
    focar();
  }

  async function finalizar() {
    if (enviando.current || carrinho.length === 0) return;
    enviando.current = true;
    setRegistrando(true);
    setErro(null);
    try {
      const { vendaId, numero } = await registrarVenda({
        id: idDaVenda([carrinho, desconto, forma, pago]),
        carrinho,
        descontoCentavos: totais.desconto,
        forma,
        pago,
      });
      setRegistrada({ vendaId, numero, desconto: totais.desconto, total: totais.total, forma, pago });
    } catch (e) {
      setErro(traduzirErro(e));
    } finally {
      enviando.current = false;
      setRegistrando(false);
    }
  }

  if (registrada) return <VendaRegistrada venda={registrada} onNovaVenda={novaVenda} />;

  // Every cart edit gives the keyboard back to the search field, for the next scan.
  const editar = (mudar: (c: LinhaCarrinho[]) => LinhaCarrinho[]) => {
    setCarrinho(mudar);
    focar();
  };

  return (
    <div className="flex h-full min-h-0 flex-col gap-3 overflow-auto p-4">
      <header className="flex flex-wrap items-center gap-3">
        <h1 className="mr-auto text-xl font-semibold text-texto">Venda de balcão</h1>
        <Link to="/vendas" className="text-sm font-medium text-acento hover:underline">
          Ver vendas do dia
        </Link>
      </header>
      {erro && <Alerta tom="erro">{erro}</Alerta>}
      <div className="grid min-h-0 gap-4 lg:grid-cols-[minmax(0,1fr)_24rem]">
        <div className="flex min-w-0 flex-col gap-3">
          <label htmlFor="busca-produto" className="sr-only">
            Buscar produto
          </label>
          <input
            ref={campo}
            id="busca-produto"
            type="text"
            placeholder="Bipe o código de barras ou digite o nome do produto"
            autoComplete="off"
            spellCheck={false}
            value={texto}
            onChange={(e) => setTexto(e.target.value)}
            onKeyDown={aoTeclar}
            className="h-12 w-full rounded-md border border-borda-forte bg-superficie px-4 text-base text-texto outline-none focus:border-acento focus:ring-2 focus:ring-acento-fraco"
          />
          <ResultadosBusca
            linhas={lista.linhas}
            texto={texto}
            onEscolher={(item) => {
              setTexto('');
              setCarrinho((c) => adicionar(c, item));
              focar();
            }}
          />
        </div>
        <Carrinho
          carrinho={carrinho}
          totais={totais}
          desconto={desconto}
          forma={forma}
          pago={pago}
          registrando={registrando}
          onLimpar={novaVenda}
          onQuantidade={(id, passo) => editar((c) => mudarQuantidade(c, id, passo))}
          onPreco={(id, centavos) => setCarrinho((c) => mudarPreco(c, id, centavos))}
          onTirar={(id) => editar((c) => tirar(c, id))}
          onDesconto={setDesconto}
          onForma={(f) => {
            setForma(f);
            focar();
          }}
          onPago={(p) => {
            setPago(p);
            focar();
          }}
          onFinalizar={() => void finalizar()}
          onPronto={focar}
        />
      </div>
    </div>
  );
}
