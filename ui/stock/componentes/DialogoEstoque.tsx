import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { traduzirErro } from '../../core/erros';
import { lerMoeda, moedaParaCampo } from '../../core/formatacao';
import { marcarAposPintar } from '../../core/marcas';
import { darEntrada, lerExtrato, lerSaldo, registrarContagem, SALDO_MUDOU, type MovimentoExtrato } from '../api/movimentos';
import { faltaQuantidade, mensagemContagem, mensagemEntrada, previaContagem, type Modo } from '../regras/contagem';
import { linhaExtrato } from '../regras/extrato';
import { MARCA_EXTRATO } from '../marcas';
import { Alerta, Botao, Campo, CampoMarcar, Dialogo, type TomAlerta } from '../kit';
import { CampoDinheiro } from './CampoDinheiro';
import { CampoQuantidade } from './CampoQuantidade';

export interface ItemEstoque {
  id: string;
  nome: string;
  estoque: number;
  custo: unknown;
}

interface Props {
  item: ItemEstoque;
  onFechar: () => void;
  /** After each registration: the page reads its list again. */
  onRegistrado: () => void;
}

type Extrato = MovimentoExtrato[] | 'falhou' | null;

/**
 * Goods entry and shelf count for one item, with its statement. Mounted per opening (everything
 * starts over) and left open after a registration, ready for the next one.
 */
export function DialogoEstoque({ item, onFechar, onRegistrado }: Props) {
  const [modo, setModo] = useState<Modo>('entrada');
  const [saldo, setSaldo] = useState(item.estoque);
  const [quantidade, setQuantidade] = useState('');
  const [custo, setCusto] = useState(() => moedaParaCampo(item.custo as number | string | null));
  const [fornecedor, setFornecedor] = useState('');
  const [observacao, setObservacao] = useState('');
  const [perda, setPerda] = useState(false);
  const [mensagem, setMensagem] = useState<{ tom: TomAlerta; texto: string } | null>(null);
  const [gravando, setGravando] = useState(false);
  const [extrato, setExtrato] = useState<Extrato>(null);
  const campoQuantidade = useRef<HTMLInputElement>(null);

  const leitura = useRef(0);
  const carregarExtrato = useCallback(async () => {
    const n = ++leitura.current;
    let lido: Extrato;
    try {
      lido = await lerExtrato(item.id);
    } catch {
      lido = 'falhou';
    }
    // Two reads close together (a refused count, then a registration): the later one is shown.
    if (n === leitura.current) setExtrato(lido);
  }, [item.id]);

  useEffect(() => void carregarExtrato(), [carregarExtrato]);
  // After the dialog's own effect has opened it: a field in a closed dialog cannot take the focus.
  useEffect(() => campoQuantidade.current?.focus(), []);
  useLayoutEffect(() => {
    if (extrato !== null) marcarAposPintar(MARCA_EXTRATO);
  }, [extrato]);

  const previa = modo === 'conferir' ? previaContagem(quantidade, saldo) : null;
  const faltando = previa !== null && previa.diferenca < 0;

  function trocarModo(m: Modo) {
    setModo(m);
    // The field of the new mode takes the focus, as on opening.
    requestAnimationFrame(() => campoQuantidade.current?.focus());
  }

  async function registrar(e: React.FormEvent) {
    e.preventDefault();
    const falta = faltaQuantidade(modo, quantidade);
    if (falta) {
      setMensagem({ tom: 'erro', texto: falta });
      return;
    }
    const n = Number(quantidade || '0');
    setGravando(true);
    try {
      if (modo === 'entrada') {
        const custoUnit = lerMoeda(custo);
        setSaldo(await darEntrada(item.id, { quantidade: n, custoUnit: custoUnit > 0 ? custoUnit : null, fornecedor, observacao }));
        setMensagem({ tom: 'ok', texto: mensagemEntrada(n) });
      } else {
        const diferenca = await registrarContagem(item.id, { contado: n, motivo: observacao, perda: faltando && perda, saldoVisto: saldo });
        setSaldo(n);
        setMensagem({ tom: 'ok', texto: mensagemContagem(diferenca) });
      }
    } catch (falha) {
      setMensagem({ tom: 'erro', texto: traduzirErro(falha) });
      if ((falha as { code?: string } | null)?.code === SALDO_MUDOU) {
        // The count stays typed; the balance and statement shown catch up, so the next try is against them.
        setSaldo(await lerSaldo(item.id).catch(() => saldo));
        void carregarExtrato();
      }
      setGravando(false);
      return;
    }
    setGravando(false);
    setQuantidade('');
    setObservacao('');
    void carregarExtrato();
    onRegistrado();
  }

  return (
    <Dialogo
      aberto
      titulo={item.nome || 'Estoque'}
      onFechar={onFechar}
      rodape={
        <>
          <Botao onClick={onFechar}>Fechar</Botao>
          <Botao variante="primario" type="submit" form="form-estoque" disabled={gravando}>
            {gravando ? 'Gravando…' : modo === 'entrada' ? 'Dar entrada' : 'Registrar contagem'}
          </Botao>
        </>
      }
    >
      <form id="form-estoque" noValidate onSubmit={(e) => void registrar(e)} className="flex flex-col gap-3">
        <section aria-label="Saldo no sistema" className="flex items-baseline justify-between rounded-md bg-superficie-alta px-3 py-2">
          <span className="text-sm text-texto-fraco">Saldo no sistema</span>
          <span data-testid="saldo" className={`text-2xl font-semibold ${saldo < 0 ? 'text-erro' : 'text-texto'}`}>
            {saldo}
          </span>
        </section>
        {mensagem && <Alerta tom={mensagem.tom}>{mensagem.texto}</Alerta>}
        <div role="group" aria-label="O que aconteceu" className="grid grid-cols-2 gap-2">
          {(
            [
              ['entrada', 'Dar entrada', 'Chegou mercadoria'],
              ['conferir', 'Conferir', 'Contei a prateleira'],
            ] as const
          ).map(([m, rotulo, detalhe]) => (
            <button
              key={m}
              type="button"
              aria-pressed={modo === m}
              onClick={() => trocarModo(m)}
              className={`flex flex-col items-start rounded-md border px-3 py-2 text-left cursor-pointer ${
                modo === m ? 'border-acento bg-acento-fraco' : 'border-borda-forte'
              }`}
            >
              <span className="text-sm font-medium">{rotulo}</span>
              <span className="text-xs text-texto-fraco">{detalhe}</span>
            </button>
          ))}
        </div>
        {modo === 'entrada' ? (
          <>
            <CampoQuantidade ref={campoQuantidade} rotulo="Quantidade que chegou" value={quantidade} onValor={setQuantidade} />
            <div className="grid grid-cols-2 gap-3">
              <CampoDinheiro rotulo="Custo por unidade" dica="Atualiza o custo do cadastro" value={custo} onValor={setCusto} />
              <Campo rotulo="Fornecedor" dica="Opcional" value={fornecedor} onChange={(e) => setFornecedor(e.target.value)} />
            </div>
          </>
        ) : (
          <>
            <CampoQuantidade
              ref={campoQuantidade}
              rotulo="Quantidade contada"
              dica="O que está de fato na prateleira, não a diferença"
              value={quantidade}
              onValor={setQuantidade}
            />
            {previa && (
              <Alerta tom={previa.tom}>
                Vai registrar uma diferença de <strong>{previa.valor}</strong> {previa.fim}
              </Alerta>
            )}
            {faltando && (
              <CampoMarcar
                rotulo="Foi perda, não erro de contagem"
                descricao="Quebrou, venceu ou sumiu. Fica separado no extrato do erro de digitação."
                checked={perda}
                onChange={(e) => setPerda(e.target.checked)}
              />
            )}
          </>
        )}
        <Campo rotulo="Observação" dica="Opcional; aparece no extrato" value={observacao} onChange={(e) => setObservacao(e.target.value)} />
      </form>
      <Extrato extrato={extrato} />
    </Dialogo>
  );
}

function Extrato({ extrato }: { extrato: Extrato }) {
  return (
    <section aria-label="Extrato do item" className="mt-4 flex flex-col gap-2 border-t border-borda pt-3">
      <h3 className="text-sm font-semibold">Extrato do item</h3>
      {extrato === 'falhou' ? (
        <p className="text-sm text-erro">Não deu para carregar o extrato.</p>
      ) : extrato === null ? null : extrato.length === 0 ? (
        <p className="text-sm text-texto-fraco">Sem movimento registrado.</p>
      ) : (
        <ul className="flex max-h-56 flex-col overflow-y-auto text-sm">
          {extrato.map((m) => {
            const l = linhaExtrato(m);
            return (
              <li key={m.id} className="flex items-start gap-3 border-b border-borda py-1.5 last:border-b-0">
                <span className={`w-12 shrink-0 font-semibold ${l.entrou ? 'text-ok' : 'text-erro'}`}>{l.quantidade}</span>
                <span className="min-w-0 flex-1">
                  {l.descricao}
                  {l.observacao && <span className="block text-xs text-texto-fraco">{l.observacao}</span>}
                </span>
                <span className="shrink-0 text-xs text-texto-apagado">{l.direita}</span>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
